/*
 * Runs the navigation map and its agents inside a real engine and checks where agents end up, not
 * which path they chose. Most tests put walls and agents on the fixture's field, then either build
 * the map and query it, or set a destination and let frames pass. A new destination is only a
 * request: the path stays pending until frames have run, and movement follows from there. Walls
 * changed after the map exists count only once it is rebuilt. The last two tests set up their own
 * ground, one from separate walkable objects and one with none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"
#include "support/Harness.h"

namespace dusk {
namespace {
using test::Harness;

// Ground distance from x and z only. An agent at height 0.7 therefore measures 0 from a goal with
// the same x and z at height 0.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The test framework makes a new fixture for each test, so walls and agents never carry over. The
// surface belongs to its object in the engine; the pointer here is only for reaching it.
struct NavFixture : ::testing::Test {
    // With frames of 1/60 s, loops of 60 * 8 single frames cover eight seconds.
    Harness h{1.0 / 60};
    NavSurface* surface = nullptr;

    // A 40 x 20 field centred on the origin.
    NavFixture() {
        GameObject* ground = h.engine->create("Ground");
        surface = ground->addComponent<NavSurface>();
        // The field spans x from -20 to 20 and z from -10 to 10. Walls in the tests are sized
        // against these edges.
        surface->size = {40, 20};
    }
    // The box is centred on the given position and the yaw is in degrees. A wall must exist before
    // the map is built to be carved; the object is returned so that a test can still turn it into
    // a trigger or switch it off.
    GameObject* wall(const char* name, Vec3 at, Vec3 size, float yaw = 0) {
        GameObject* o = h.engine->create(name);
        o->setPosition(at);
        o->localEulerAngles.y = yaw;
        o->addComponent<BoxCollider>()->size = size;
        return o;
    }
    NavAgent* agent(Vec3 at, float speed = 5) {
        GameObject* o = h.engine->create("Monster");
        o->setPosition(at);
        o->addComponent<CapsuleCollider>();  // its own body is no obstacle
        auto* a = o->addComponent<NavAgent>();
        a->speed = speed;
        return a;
    }
};

TEST_F(NavFixture, BuildsAMapWithObstaclesCarvedOut) {
    wall("Rock", {5, 0, 0}, {2, 2, 2});
    // Made a trigger before build, which is when colliders are gathered.
    wall("Trigger", {-5, 0, 0}, {2, 2, 2})->getComponent<BoxCollider>()->isTrigger = true;
    ASSERT_TRUE(surface->build());
    EXPECT_TRUE(surface->isWalkable({0, 0, 0}));
    EXPECT_FALSE(surface->isWalkable({5, 0, 0})) << "inside a solid collider";
    // The rock's face is at x = 6, so this point is 0.2 outside the collider itself.
    EXPECT_FALSE(surface->isWalkable({6.2f, 0, 0})) << "within the agent radius of it";
    EXPECT_TRUE(surface->isWalkable({-5, 0, 0})) << "triggers are not obstacles";
    EXPECT_FALSE(surface->isWalkable({25, 0, 0})) << "off the field";
    EXPECT_EQ(surface->obstacleCount(), 1u);
}

TEST_F(NavFixture, TurnedAndLongWallsAreCarvedWhole) {
    // A 30-unit wall crosses many tiles; a turned one must lie the way physics turns it.
    wall("Fence", {0, 0, 5}, {30, 2, 0.5f});
    GameObject* turned = wall("Diagonal", {-10, 0, -4}, {8, 2, 0.5f}, 30);
    ASSERT_TRUE(surface->build());
    // The fence reaches from -15 to 15; staying one unit inside its ends keeps the check on the
    // wall proper, across the tile borders.
    for (float x = -14; x <= 14; x += 1) EXPECT_FALSE(surface->isWalkable({x, 0, 5})) << x;
    // The axes come from the physics shape, so the test holds the map to the same sense of
    // rotation as physics without assuming a sign for the yaw. The prism is flat: its y is the
    // world's z.
    const Collider::Prism p = turned->getComponent<BoxCollider>()->prism();
    const Vec3 c{p.c.x, 0, p.c.y}, along{p.cosYaw, 0, p.sinYaw}, across{-p.sinYaw, 0, p.cosYaw};
    for (float t = -3.5f; t <= 3.5f; t += 0.5f) {
        EXPECT_FALSE(surface->isWalkable(c + along * t)) << "along the turned wall at " << t;
        // The wall is 0.25 thick on either side of its middle line, so these points are 1.25 clear
        // of its face. They catch a wall carved too wide.
        EXPECT_TRUE(surface->isWalkable(c + along * t + across * 1.5f)) << "beside the turned wall at " << t;
    }
}

TEST_F(NavFixture, AgentWalksAroundAnObstacleToItsDestination) {
    // Covers x from -1 to 1 and z from -6 to 6, leaving a gap of 4 at either end of the field.
    // Round a corner the way is at least 9.2 + 2 + 9.2 = 20.4 units, against 16 straight through.
    wall("Barn", {0, 0, 0}, {2, 2, 12});
    NavAgent* a = agent({-8, 0, 0});
    a->setDestination({8, 0, 0});
    EXPECT_TRUE(a->pathPending());
    EXPECT_GT(a->remainingDistance(), 15) << "a pending path is never read as arrived";
    h.frames(3);
    EXPECT_FALSE(a->pathPending());
    const float start = a->remainingDistance();
    EXPECT_GT(start, 16.5f) << "the path goes round the barn, longer than the straight line";
    float last = start;
    // Collected over the loop and checked once afterwards, so one bad walk does not report
    // hundreds of failures.
    bool fell = true, stayedOff = true;
    for (int i = 0; i < 60 * 8; ++i) {
        h.frames(1);
        const Vec3 p = a->gameObject()->position();
        if (std::fabs(p.x) < 1 && std::fabs(p.z) < 6) stayedOff = false;
        // The small margin absorbs rounding; a real detour or a path recomputed longer would
        // exceed it.
        if (a->remainingDistance() > last + 1e-3f) fell = false;
        last = a->remainingDistance();
    }
    EXPECT_TRUE(stayedOff) << "walked through the barn";
    EXPECT_TRUE(fell) << "remaining distance must only fall";
    EXPECT_NEAR(a->remainingDistance(), 0, 0.05f);
    EXPECT_LT(flat(a->gameObject()->position(), {8, 0, 0}), 0.1f);
    EXPECT_EQ(a->velocity().length(), 0) << "stands still once arrived";
}

TEST_F(NavFixture, SpeedZeroStoppedAndStoppingDistance) {
    struct Case {
        const char* name;
        float speed;
        bool stopped;
        float stoppingDistance;
        // The walk is 10 units, so at speed 5 it takes 2 s and the 4 s given leave room to settle.
        float expectedLeft;  // distance to the destination after 4 s
    };
    const Case cases[] = {
        {"walks", 5, false, 0, 0},
        {"speed 0 stands still", 0, false, 0, 10},
        {"isStopped stands still", 5, true, 0, 10},
        {"stops short", 5, false, 2, 2},
    };
    for (const auto& c : cases) {
        NavAgent* a = agent({-5, 0, 0}, c.speed);
        a->isStopped = c.stopped;
        a->stoppingDistance = c.stoppingDistance;
        a->setDestination({5, 0, 0});
        h.run(4);
        EXPECT_NEAR(flat(a->gameObject()->position(), {5, 0, 0}), c.expectedLeft, 0.05f) << c.name;
        // Picks the two cases that must not move. They still have a path, which is why the
        // remaining distance reads 10 and not 0.
        if (c.expectedLeft > 5) {
            EXPECT_EQ(a->velocity().length(), 0) << c.name;
            EXPECT_NEAR(a->remainingDistance(), 10, 0.05f) << c.name << ": the path is kept";
        }
        h.engine->destroy(a->gameObject());
    }
}

TEST_F(NavFixture, ClosedGateBlocksUntilTheMapIsRebuilt) {
    // A fence across the field with a gate in the middle.
    wall("FenceLeft", {0, 0, -6}, {1, 2, 8});
    wall("FenceRight", {0, 0, 6}, {1, 2, 8});
    GameObject* gate = wall("Gate", {0, 0, 0}, {1, 2, 4});
    NavAgent* a = agent({-10, 0, 0});
    a->setDestination({10, 0, 0});
    h.run(5);
    EXPECT_LT(a->gameObject()->position().x, 0) << "passed a closed gate";
    // The path is partial because it ends at the closest point the agent can reach, short of the
    // destination.
    EXPECT_TRUE(a->pathPartial());

    gate->setActive(false);
    EXPECT_LT(a->gameObject()->position().x, 0) << "no way through before the rebuild";
    surface->rebuild();
    EXPECT_GT(surface->lastTilesRebuilt(), 0);
    EXPECT_LT(surface->lastTilesRebuilt(), surface->tileCount()) << "only the tiles the gate touched";
    EXPECT_EQ(a->destination(), Vec3(10, 0, 0)) << "the destination survives the rebuild";
    // No new setDestination here: the agent has to find the opened way from the destination it
    // kept.
    h.run(5);
    EXPECT_LT(flat(a->gameObject()->position(), {10, 0, 0}), 0.1f);
    EXPECT_FALSE(a->pathPartial());

    // Closing it again blocks again.
    gate->setActive(true);
    surface->rebuild();
    // The agent now stands on the far side, so being blocked means staying at positive x.
    a->setDestination({-10, 0, 0});
    h.run(5);
    EXPECT_GT(a->gameObject()->position().x, 0);
}

// A goal shut inside a walled pen: the agent walks to the reachable point nearest to it
// and stands there, whether the goal is set once or re-aimed every frame (a chaser).
TEST_F(NavFixture, AnUnreachableGoalLeadsToTheNearestReachablePointAndTheAgentStopsThere) {
    // The four walls overlap at the corners, so the pen has no gap.
    wall("PenWest", {4, 0, 0}, {1, 2, 5});
    wall("PenEast", {14, 0, 0}, {1, 2, 5});
    wall("PenNorth", {9, 0, 2.5f}, {11, 2, 1});
    wall("PenSouth", {9, 0, -2.5f}, {11, 2, 1});
    const Vec3 goal{5.5f, 0, 0};
    // The goal lies 1 unit inside the west wall, which is 1 thick, so this point is 2 plus the
    // agent radius away. Past the north or south wall it would be 3 plus the radius, which makes
    // the west side the nearest.
    const Vec3 nearest{4 - 0.5f - surface->agentRadius, 0, 0};  // outside the west wall
    for (bool reAim : {false, true}) {
        // The way is under 15 units, less than 4 s at this speed, so the agent has long arrived
        // when its resting place is noted at 6 s.
        NavAgent* a = agent({-10, 0, 6}, 4);
        a->setDestination(goal);
        Vec3 settled{};
        float wander = 0;
        for (int i = 0; i < 60 * 8; ++i) {
            if (reAim) a->setDestination(goal);
            h.frames(1);
            const Vec3 p = a->gameObject()->position();
            if (i == 60 * 6) settled = p;
            // The largest drift over the last two seconds. A maximum catches an agent that jitters
            // and happens to end where it began.
            if (i > 60 * 6) wander = std::max(wander, flat(p, settled));
        }
        const char* how = reAim ? "re-aimed" : "set once";
        EXPECT_LT(flat(a->gameObject()->position(), nearest), 0.25f)
            << how << ": at " << a->gameObject()->position().x << ", " << a->gameObject()->position().z;
        EXPECT_LT(wander, 1e-3f) << how << ": still moving after it arrived";
        EXPECT_TRUE(a->pathPartial()) << how;
        EXPECT_LT(a->remainingDistance(), 0.05f) << how << ": the end of a blocked path counts as arrived";
        EXPECT_EQ(a->velocity().length(), 0) << how;
        EXPECT_EQ(a->destination(), goal) << how;
        h.engine->destroy(a->gameObject());
    }
}

TEST_F(NavFixture, DestinationOffTheMapGoesToItsNearestPoint) {
    NavAgent* a = agent({0, 0, 0});
    a->setDestination({50, 0, 3});  // the field ends at x = 20
    h.run(8);
    const Vec3 p = a->gameObject()->position();
    // The map's edge is drawn in by the agent radius, so the nearest point lies short of x = 20.
    EXPECT_NEAR(p.x, 20 - surface->agentRadius, 0.3f);
    EXPECT_NEAR(p.z, 3, 0.2f);
    EXPECT_NEAR(a->remainingDistance(), 0, 0.05f);
    // The destination reads back as it was asked for, not as the point on the map that replaced
    // it.
    EXPECT_EQ(a->destination(), Vec3(50, 0, 3));
}

TEST_F(NavFixture, AgentStaysOnTheMapAndTakesOutsideMovesAsWarps) {
    NavAgent* a = agent({30, 0.7f, 30});  // starts off the map
    h.frames(2);
    // Two frames are enough to bring the agent onto the map, even with no destination set.
    EXPECT_TRUE(surface->isWalkable(a->gameObject()->position()));
    EXPECT_FLOAT_EQ(a->gameObject()->position().y, 0.7f) << "the object's height is its own";
    a->gameObject()->setPosition({-3, 0.7f, 2});  // moved by a sequence, not by the agent
    a->setDestination({3, 0, 2});
    h.run(3);
    EXPECT_LT(flat(a->gameObject()->position(), {3, 0, 2}), 0.1f);
    a->warp({-15, 0, -5});
    a->setDestination({-15, 0, 5});
    h.frames(1);
    // One frame after the warp the agent has walked only a fraction of a unit at speed 5, so it
    // must still be near the warp point and not on its way from the old place.
    EXPECT_LT(flat(a->gameObject()->position(), {-15, 0, -5}), 0.2f);
    h.run(3);
    EXPECT_LT(flat(a->gameObject()->position(), {-15, 0, 5}), 0.1f);
}

TEST_F(NavFixture, ChaserFollowsAMovingTargetAndReportsVelocity) {
    NavAgent* a = agent({-10, 0, 0}, 4);
    Vec3 target{10, 0, -5};
    for (int i = 0; i < 60 * 6; ++i) {
        // The target drifts from z = -5 to almost 5 in six seconds while the agent can cover 24
        // units, enough to close the gap of about 20.
        target.z = -5 + 10 * (i / 360.f);
        a->setDestination(target);
        h.frames(1);
    }
    EXPECT_LT(flat(a->gameObject()->position(), target), 1.0f);
    NavAgent* b = agent({0, 0, -8}, 5);
    b->setDestination({-10, 0, -8});
    h.frames(6);
    // Velocity is a world vector: walking towards negative x at speed 5 gives about -5 in x.
    EXPECT_LT(b->velocity().x, -4.9f);
    EXPECT_NEAR(b->velocity().length(), 5, 0.05f);
}

// The target slides round the end of a wall: the chaser's path is extended step by
// step, never searched through the wall, and it still ends at the target.
TEST_F(NavFixture, ChaserOfATargetSlidingRoundAWallKeepsAWalkablePath) {
    wall("Barn", {0, 0, 0}, {2, 2, 14});
    NavAgent* a = agent({-8, 0, 0}, 3);
    Vec3 target{4, 0, -9};
    for (int i = 0; i < 60 * 8; ++i) {
        // t reaches 1 at step 240, after 4 s, when the target rests at (6, 0, 0) behind the barn.
        // The agent then has the remaining time to catch up.
        const float t = std::min(1.f, i / 240.f);  // from the south end round to the east side
        target = {4 + 2 * t, 0, -9 + 9 * t};
        a->setDestination(target);
        h.frames(1);
        const Vec3 p = a->gameObject()->position();
        // Asserted at every step, because a path cut through the wall would not show in the final
        // position.
        ASSERT_FALSE(std::fabs(p.x) < 1 && std::fabs(p.z) < 7) << "inside the wall at step " << i;
    }
    h.run(6);
    EXPECT_LT(flat(a->gameObject()->position(), target), 0.2f);
    EXPECT_LT(a->remainingDistance(), 0.2f);
}

TEST_F(NavFixture, SearchesAreSharedOutSoEveryChaserGetsAPathSoon) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 25; ++i) agents.push_back(agent({-15 + i * 0.5f, 0, -8}));
    for (auto* a : agents) a->setDestination({15, 0, 8});
    h.frames(1);  // one or two fixed steps: not everyone has searched yet
    int pending = 0;
    for (auto* a : agents) pending += a->pathPending();
    EXPECT_GT(pending, 0);
    // Even the agent closest to the goal, at x = -3, is 24 units away in a straight line, so 20 is
    // a safe lower bound for them all.
    for (auto* a : agents) EXPECT_GT(a->remainingDistance(), 20) << "pending is never arrived";
    h.frames(20);
    for (auto* a : agents) EXPECT_FALSE(a->pathPending());
    h.run(10);
    // All 25 end within 0.1 of one point, so agents do not hold each other at a distance.
    for (auto* a : agents) EXPECT_LT(flat(a->gameObject()->position(), {15, 0, 8}), 0.1f);
}

TEST(NavWalkableAreas, TheGroundIsTheUnionOfWalkableObjects) {
    Harness h;
    GameObject* map = h.engine->create("Map");
    auto* surface = map->addComponent<NavSurface>();
    GameObject* left = h.engine->create("FieldA");
    left->setPosition({-10, 0, 0});
    left->addComponent<NavWalkable>()->size = {10, 10};
    GameObject* bridge = h.engine->create("Bridge");
    // The bridge runs from x = -6 to 6 and the fields end at -5 and 5, so it overlaps each by one
    // unit and the three form one connected ground.
    bridge->addComponent<NavWalkable>()->size = {12, 2};
    GameObject* right = h.engine->create("FieldB");
    right->setPosition({10, 0, 0});
    right->addComponent<NavWalkable>()->size = {10, 10};
    ASSERT_TRUE(surface->build());
    EXPECT_TRUE(surface->isWalkable({-10, 0, 3}));
    EXPECT_TRUE(surface->isWalkable({0, 0, 0}));
    EXPECT_FALSE(surface->isWalkable({0, 0, 3})) << "beside the bridge";
    GameObject* o = h.engine->create("Walker");
    o->setPosition({-10, 0, 3});
    auto* a = o->addComponent<NavAgent>();
    a->setDestination({10, 0, 3});
    h.run(8);
    EXPECT_LT(flat(o->position(), {10, 0, 3}), 0.1f) << "over the bridge";
}

TEST(NavEmpty, NoGroundLogsAndAgentsStandStill) {
    Harness h;
    auto* surface = h.engine->create("Map")->addComponent<NavSurface>();
    // With no size and no walkable objects there is nothing to build from.
    surface->size = {0, 0};
    GameObject* o = h.engine->create("Walker");
    o->setPosition({1, 0, 1});
    auto* a = o->addComponent<NavAgent>();
    a->setDestination({5, 0, 5});
    h.run(1);
    EXPECT_FALSE(surface->built());
    // An agent without a map is left exactly where it was placed, neither pulled to some point nor
    // moved towards its destination.
    EXPECT_EQ(o->position(), Vec3(1, 0, 1));
    EXPECT_EQ(a->velocity().length(), 0);
}

}  // namespace
}  // namespace dusk
