// The walkable-area map of the game scene as the farm lays it out: the farm, its four
// gated areas and the two roads are on it, the woods are not; a shut gate keeps the
// monsters out of its area, an opened one lets them straight through; and a leaving
// ghoul takes a road off the map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "support/Harness.h"
#include "support/TestAssets.h"
#include "threats/enemyController.h"
#include "threats/loop1.h"

namespace dusk {
namespace {

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct FarmMap : ::testing::Test {
    test::Harness h{0.02};
    NavSurface* map = nullptr;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::buildGameScene(*h.engine, error)) << error;
        h.frames(2);  // the map is built before the first fixed step
        GameObject* mapObject = h.engine->find("WalkableMap");
        ASSERT_TRUE(mapObject);
        map = mapObject->getComponent<NavSurface>();
        ASSERT_TRUE(map && map->built());
    }
    NavAgent* walker(Vec3 at, float speed = 4.2f) {
        GameObject* o = h.engine->create("Walker");
        o->setPosition(at);
        auto* a = o->addComponent<NavAgent>();
        a->speed = speed;
        return a;
    }
    void setGate(const std::string& gate, bool open) {
        for (const char* barrier : {"/Barrier1", "/Barrier2"}) {
            GameObject* b = h.engine->find("Gates/" + gate + barrier);
            ASSERT_TRUE(b) << gate;
            b->setActive(!open);
        }
        map->rebuild();
    }
};

TEST_F(FarmMap, TheFarmItsAreasAndTheRoadsAreOnTheMapAndTheWoodsAreNot) {
    struct Place {
        const char* name;
        Vec3 at;
        bool walkable;
    };
    const Place places[] = {
        {"the farm, south of the cabin", {-6, 0, 2}, true},
        {"the farm, by the well", {10, 0, 6}, true},
        {"area 1", {-15.7f, 0, -19}, true},
        {"area 2", {-1.7f, 0, -19}, true},
        {"area 3", {-26, 0, 14}, true},
        {"area 4", {31, 0, 14}, true},
        {"the east road past the ghoul's limit", {70, 0, -1.4f}, true},
        {"the west road past the ghoul's limit", {-70, 0, -1.4f}, true},
        {"the woods north of the farm", {0, 0, 21.5f}, false},
        {"the woods east of the farm, off the road", {40, 0, -8}, false},
        {"the woods west of the farm, off the road", {-40, 0, 8}, false},
        {"the woods south of area 1", {-15, 0, -24}, false},
        {"the lake", {20, 0, -20}, false},
        {"the old trail along the north woods", {-50, 0, 21.5f}, false},
        {"beyond the end of the east road", {84, 0, -1.4f}, false},
    };
    for (const auto& p : places) EXPECT_EQ(map->isWalkable(p.at), p.walkable) << p.name;
}

// Each gate of each area: shut, a walker sent through stops on the farm side at the gate and stands;
// opened, it walks straight through (nothing stands in the gateway) and back.
TEST_F(FarmMap, AShutGateKeepsWalkersOutAndAnOpenedOneLetsThemStraightThrough) {
    struct Gate {
        const char* name;
        Vec3 farmSide, areaSide;
    };
    const Gate gates[] = {
        {"Gate1_1", {-17, 0, -6.9f}, {-17, 0, -11.9f}},  {"Gate1_2", {-12, 0, -6.9f}, {-12, 0, -11.9f}},
        {"Gate2_1", {-7, 0, -6.9f}, {-7, 0, -11.9f}},    {"Gate2_2", {-2, 0, -6.9f}, {-2, 0, -11.9f}},
        {"Gate3_1", {-15, 0, 5}, {-20, 0, 5}},           {"Gate3_2", {-15, 0, 12}, {-20, 0, 12}},
        {"Gate4_1", {18.5f, 0, 6.5f}, {23.5f, 0, 6.5f}}, {"Gate4_2", {18.5f, 0, 13}, {23.5f, 0, 13}},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(map->isWalkable(g.farmSide));
        ASSERT_TRUE(map->isWalkable(g.areaSide));
        EXPECT_FALSE(map->isWalkable((g.farmSide + g.areaSide) * 0.5f)) << "the shut gateway";
        NavAgent* a = walker(g.farmSide);
        a->setDestination(g.areaSide);
        h.run(3);
        const Vec3 stopped = a->gameObject()->position();
        EXPECT_TRUE(a->pathPartial());
        EXPECT_LT(a->remainingDistance(), 0.2f) << "stands at the nearest point";
        EXPECT_LT(flat(stopped, g.farmSide), 2.6f) << "on the farm side, by the gate";
        EXPECT_GT(flat(stopped, g.farmSide), 1.5f) << "up to the gate";

        setGate(g.name, true);
        a->setDestination(g.areaSide);
        h.frames(2);
        EXPECT_FALSE(a->pathPartial());
        EXPECT_LT(a->remainingDistance(), 5.1f) << "straight through the gateway";
        h.run(3);
        EXPECT_LT(flat(a->gameObject()->position(), g.areaSide), 0.1f);
        a->setDestination(g.farmSide);
        h.run(3);
        EXPECT_LT(flat(a->gameObject()->position(), g.farmSide), 0.1f) << "and back out";
        setGate(g.name, false);
        h.engine->destroy(a->gameObject());
    }
}

// The rocks, trees and fences inside the areas stand aside: the dirt paths stay clear and every
// plot can be walked to from both of its area's gates.
TEST_F(FarmMap, InsideEachAreaThePathsAreClearAndEveryPlotIsReachableFromBothGates) {
    const struct {
        int kind;
        Vec3 gates[2];
    } areas[] = {
        {2, {{-17, 0, -11.9f}, {-12, 0, -11.9f}}},
        {3, {{-7, 0, -11.9f}, {-2, 0, -11.9f}}},
        {4, {{-20, 0, 5}, {-20, 0, 12}}},
        {5, {{23.5f, 0, 6.5f}, {23.5f, 0, 13}}},
    };
    for (const auto& area : areas) {
        const int k = area.kind - 1;  // the area's number
        for (const char* path : {"Path1", "Path2", "PathCross"}) {
            const std::string name = "Ground/Area" + std::to_string(k) + path;
            GameObject* dirt = h.engine->find(name);
            ASSERT_TRUE(dirt) << name;
            EXPECT_TRUE(map->isWalkable(dirt->position())) << name;
        }
        for (int n = 1; n <= 4; ++n) {
            const std::string plot = "Field/Plots/Plot" + std::to_string(area.kind) + "_" + std::to_string(n);
            GameObject* p = h.engine->find(plot);
            ASSERT_TRUE(p) << plot;
            // Plots are worked from just south of them, where the player stands.
            const Vec3 front = p->position() + Vec3{0, 0, -0.9f};
            for (const Vec3& gate : area.gates) {
                NavAgent* a = walker(gate, 8);
                a->setDestination(front);
                h.run(4);
                EXPECT_FALSE(a->pathPartial()) << plot;
                EXPECT_LT(flat(a->gameObject()->position(), front), 0.1f) << plot;
                h.engine->destroy(a->gameObject());
            }
        }
    }
}

// The door's middle lies on a seam between two tiles of the map: a walker sent into the cabin
// arrives and stands instead of swinging across the seam short of its goal.
TEST_F(FarmMap, AWalkerSentIntoTheCabinArrivesAndStands) {
    NavAgent* a = walker({-6, 0, 3});
    a->setDestination({-6, 0, 8.5f});
    h.run(3);
    const Vec3 settled = a->gameObject()->position();
    float wander = 0;
    for (int i = 0; i < 100; ++i) {
        h.frames(1);
        wander = std::max(wander, flat(a->gameObject()->position(), settled));
    }
    EXPECT_LT(flat(settled, {-6, 0, 8.5f}), 0.05f) << "stopped at z = " << settled.z;
    EXPECT_LT(wander, 1e-4f);
    EXPECT_LT(a->remainingDistance(), 0.05f);
}

// Sent home, the ghoul walks its ring's leave points: off the map along a road, never through the woods.
TEST_F(FarmMap, ALeavingGhoulTakesARoadOffTheMap) {
    GameObject* ghoulObject = h.engine->find("Ghoul");
    ASSERT_TRUE(ghoulObject);
    auto* ghoul = ghoulObject->getComponent<enemyController>();
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
            h.engine->find(marker)->getComponent<Animator>()->setBool("leave", true);
        h.run(1.2);  // the markers are out on the roads
        ghoulObject->setPosition({-6, 0, 2});
        ghoulObject->setActive(true);
        ghoul->followPlayer = false;
        ghoul->goHome = true;
        ghoul->waypointIndex = start;
        bool onRoad = true;
        int frames = 0;
        for (; frames < 40 * 50 && ghoulObject->activeSelf(); ++frames) {
            h.frames(1);
            const Vec3 p = ghoulObject->position();
            if (std::abs(p.x) > 22 && std::abs(p.z + 1.4f) > 1.6f) onRoad = false;
        }
        EXPECT_FALSE(ghoulObject->activeSelf()) << "still on the map at " << ghoulObject->position().x;
        EXPECT_TRUE(onRoad);
        EXPECT_LT(frames * 0.02f, 20) << "the way off the map is a road's length, not a detour";
    }
}

// Told to leave at any moment of its patrol, the ghoul heads off along one road and does not turn back
// across the farm once it is on it.
TEST_F(FarmMap, AGhoulToldToLeaveMidPatrolGoesOneWayOut) {
    GameObject* ghoulObject = h.engine->find("Ghoul");
    ASSERT_TRUE(ghoulObject);
    auto* ghoul = ghoulObject->getComponent<enemyController>();
    ghoulObject->setActive(true);
    ghoul->followPlayer = false;
    h.run(4);  // on its ring round the cabin
    for (int moment = 0; moment < 24; ++moment) {
        SCOPED_TRACE(moment);
        ghoulObject->setActive(true);
        h.run(0.3);
        ghoul->goHome = true;
        for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
            h.engine->find(marker)->getComponent<Animator>()->setBool("leave", true);
        float side = 0, furthestBack = 0;
        for (int i = 0; i < 30 * 50 && ghoulObject->activeSelf(); ++i) {
            h.frames(1);
            const float x = ghoulObject->position().x;
            if (side == 0 && std::abs(x) > 25) side = x > 0 ? 1.f : -1.f;
            if (side != 0) furthestBack = std::max(furthestBack, 25 - side * x);
        }
        EXPECT_FALSE(ghoulObject->activeSelf());
        EXPECT_LT(furthestBack, 0.5f) << "came back along the road towards the farm";
        // Back on the ring for the next try; the visit the departure scheduled is called off.
        h.engine->find("GhoulVisits")->getComponent<loop1>()->stopAllSequences();
        for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
            h.engine->find(marker)->getComponent<Animator>()->setBool("leave", false);
        ghoulObject->setPosition({-6, 0, 2});
        ghoul->goHome = false;
        h.run(0.2 + 0.13 * moment);
    }
}

// The moment that once sent it back: the ghoul reaches a patrol point half a second after "leave" is
// set, and takes up its next point then. That point must already be out on a road, not half-way there
// (half-way, its nearest place on the map was the east road short of the limit, and from there the
// ghoul walked back across the whole farm to the west road).
TEST_F(FarmMap, AGhoulReachingAPatrolPointJustAfterTheLeaveOrderGoesStraightOff) {
    GameObject* ghoulObject = h.engine->find("Ghoul");
    ASSERT_TRUE(ghoulObject);
    auto* ghoul = ghoulObject->getComponent<enemyController>();
    GameObject* north = h.engine->find("GhoulWaypoints/East/NorthPoint");
    ASSERT_TRUE(north);
    const Vec3 point = north->position();
    ghoulObject->setPosition(point + Vec3{-2.1f, 0, 0});  // half a second's walk from it
    ghoulObject->setActive(true);
    ghoul->followPlayer = false;
    ghoul->goHome = true;
    ghoul->waypointIndex = 0;  // its next point is the north one
    h.frames(1);
    ASSERT_EQ(ghoul->waypointIndex, 1);
    for (const char* marker : {"GhoulWaypoints/West", "GhoulWaypoints/East"})
        h.engine->find(marker)->getComponent<Animator>()->setBool("leave", true);
    float mostEast = -1e9f, westAfter = 1e9f;
    for (int i = 0; i < 30 * 50 && ghoulObject->activeSelf(); ++i) {
        h.frames(1);
        const float x = ghoulObject->position().x;
        mostEast = std::max(mostEast, x);
        if (mostEast > 25) westAfter = std::min(westAfter, x);
    }
    EXPECT_FALSE(ghoulObject->activeSelf()) << "still on the map at x = " << ghoulObject->position().x;
    EXPECT_GT(ghoulObject->position().x, 60) << "off by the east road, where its next point lay";
    EXPECT_GT(westAfter, 24.5f) << "turned back along the road after reaching x = " << mostEast;
}

}  // namespace
}  // namespace dusk
