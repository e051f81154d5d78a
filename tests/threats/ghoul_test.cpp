// The ghoul's visits (loop1) and the ghoul itself (enemyController).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "input/PointerModes.h"
#include "platform/core/Log.h"
#include "threats/MonsterRig.h"
#include "threats/clownController.h"
#include "threats/enemyController.h"
#include "threats/loop1.h"

namespace dusk {
namespace {
using test::MonsterRig;

const AnimatorController* markerController() {
    // The state names are the ones the visit code moves the markers into. The `leave` flag starts
    // false, so a true value later shows that a departure was announced.
    return test::controllerWith("testGhoulMarkers", R"({"name": "leave", "type": "flag", "default": false})",
                                {"idle", "enemySpawnPoint", "enemyWaypoint1", "enemyWaypoint2"});
}
const AnimatorController* ghoulBodyController() {
    // No states are listed, so the tests read this animator's parameters directly. `Move` defaults
    // to true: the ghoul counts as walking until a catch switches it off.
    return test::controllerWith("testGhoulBody", R"({"name": "attack", "type": "trigger"},
        {"name": "Move", "type": "flag", "default": true}, {"name": "clickerHead", "type": "flag", "default": false})");
}

// The number after `prefix` in the first captured log line that starts with it.
std::optional<double> loggedNumber(const std::string& prefix, const std::string& suffix = " seconds") {
    // A line such as "Monster spawn time at 187 seconds" gives 187. The strict length check
    // demands at least one character between prefix and suffix, and parsing stops by itself where
    // the suffix begins. An empty result means that no line matched, which differs from a logged
    // 0.
    for (const std::string& line : LogSink::lines())
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            return std::strtod(line.c_str() + prefix.size(), nullptr);
    return std::nullopt;
}

// The test framework builds a new fixture for each test, so flags, log checks and the ghoul's
// position don't carry over. The pointers refer to objects living in the rig's engine.
struct Ghoul : ::testing::Test {
    MonsterRig rig;
    GameObject* ghoulObject = nullptr;
    enemyController* ghoul = nullptr;
    NavAgent* agent = nullptr;
    loop1* visits = nullptr;
    clownController* clowns = nullptr;
    Animator* marker1 = nullptr;
    Animator* marker2 = nullptr;
    Animator* body = nullptr;
    AudioSource* coming = nullptr;
    AudioSource* leaving = nullptr;
    AudioSource* attack = nullptr;
    GameObject* spawn = nullptr;
    GameObject* note = nullptr;
    GameObject* item = nullptr;
    std::vector<GameObject*> points;

    Ghoul() {
        Engine& e = *rig.h.engine;
        e.beginBatch();
        spawn = e.create("GhoulSpawn");
        spawn->setPosition({20, 0, 0});
        GameObject* markers1 = e.create("Markers1");
        GameObject* markers2 = e.create("Markers2");
        marker1 = rig.animator(markers1, markerController());
        marker2 = rig.animator(markers2, markerController());
        const Vec3 ring[] = {{-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}};
        for (int i = 0; i < 4; ++i) {
            // The first two corners of the ring hang under one marker object and the last two
            // under the other. A marker that moves takes its points along, and with them the
            // ghoul's route.
            GameObject* p = e.create("Point" + std::to_string(i), i < 2 ? markers1 : markers2);
            p->setPosition(ring[i]);
            points.push_back(p);
        }
        note = e.create("ClownNote");
        note->setActive(false);
        // This controller is here for its `clownOnMap` flag alone, which a test sets by hand. No
        // night falls and no clown is wired to it.
        clowns = e.create("Clowns")->addComponent<clownController>();

        ghoulObject = e.create("Ghoul");
        ghoulObject->tag = "Enemy";
        ghoulObject->setPosition({20, 0, 0});
        agent = ghoulObject->addComponent<NavAgent>();
        agent->speed = 4;
        auto* box = ghoulObject->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.8f, 1.8f, 0.6f};
        GameObject* look = e.create("Sprite", ghoulObject);
        look->localScale = {0.2f, 0.2f, 0.2f};
        // The animator sits on the child that carries the picture, while movement and touch belong
        // to the parent. Turning around changes the child's scale and leaves the trigger box as it
        // is.
        body = rig.animator(look, ghoulBodyController());
        attack = ghoulObject->addComponent<AudioSource>();
        attack->clip = AudioClip::placeholder();

        GameObject* loopObject = e.create("GhoulVisits");
        visits = loopObject->addComponent<loop1>();
        coming = loopObject->addComponent<AudioSource>();
        coming->clip = AudioClip::placeholder();
        leaving = rig.sound("Departure", loopObject);
        item = e.create("Tracks", loopObject);
        item->setActive(false);

        ghoul = ghoulObject->addComponent<enemyController>();
        ghoul->player = rig.player;
        ghoul->followPlayer = true;
        for (auto* p : points) ghoul->waypoints.emplace_back(p);
        ghoul->monster = look;
        ghoul->body = body;
        ghoul->attackSource = attack;
        ghoul->playerController = rig.player;
        ghoul->gameOverPanel = rig.gameOver;
        ghoul->retryFirstButton = rig.retry;
        // The ghoul and the visit loop share the same two markers. The loop tells them to leave,
        // and the ghoul clears that flag when it vanishes, so both must point to the same
        // animators.
        ghoul->waypoint1 = marker1;
        ghoul->waypoint2 = marker2;
        ghoul->loop1 = visits;
        ghoul->loop1Item = item;

        visits->enemy = ghoulObject;
        // Despite its name, this field receives the spawn point, not one of the ring's corners.
        // The ghoul is placed there on arrival.
        visits->waypoint1Position = spawn;
        visits->waypoint1 = marker1;
        visits->waypoint2 = marker2;
        visits->monsterComing = coming;
        visits->monsterLeave = leaving;
        visits->clownController = clowns;
        visits->clownNote = note;
        ghoulObject->setActive(false);
        e.endBatch();
        // Far from everything, so that nothing is caught unless a test says so.
        rig.player->setPosition({0, 0, -15});
    }
};

// Each stage is checked twice: the logged duration must lie in its allowed range, and the measured
// time must agree with the log. The search limits (230, 14 and 31 s) sit just above the longest
// draws of 220, 13 and 30 s.
TEST_F(Ghoul, AVisitRunsFromWarningToDepartureWithItsLogLines) {
    rig.h.engine->random().setSeed(16);
    rig.run(0.1);
    const double started = rig.clock();
    visits->StartLoop1();
    EXPECT_TRUE(marker1->isInState("enemySpawnPoint"));

    // Waiting: the drawn time is in the log when it ends, and the warning plays then.
    const double warned = rig.runUntil([&] { return visits->ghoulAttacking; }, 230);
    const auto waited = loggedNumber("Monster spawn time at ");
    ASSERT_TRUE(waited) << "no spawn-time line";
    EXPECT_GE(*waited, 150);
    EXPECT_LE(*waited, 220);
    EXPECT_NEAR(warned - started, *waited, 0.03);
    EXPECT_EQ(MonsterRig::playsOf("GhoulVisits"), 1) << "the warning";
    EXPECT_FALSE(ghoulObject->activeSelf()) << "the ghoul comes seconds after the warning";

    // Arrival: placed at the spawn point and shown; the markers start their rounds.
    const double arrived = rig.runUntil([&] { return ghoulObject->activeSelf(); }, 14);
    const auto arrival = loggedNumber("Monster spawned at ");
    ASSERT_TRUE(arrival);
    EXPECT_GE(*arrival, 8.5);
    EXPECT_LE(*arrival, 13);
    EXPECT_NEAR(arrived - warned, *arrival, 0.03);
    // The ghoul is active and may already have taken a step when the arrival is noticed, so its
    // position is compared with a tolerance of 0.3.
    EXPECT_NEAR(ghoulObject->position().x, 20, 0.3);
    EXPECT_TRUE(marker1->isInState("enemyWaypoint1"));
    EXPECT_TRUE(marker2->isInState("enemyWaypoint2"));
    EXPECT_TRUE(visits->ghoulAttacking);

    // The visit: then it goes home and the markers are told to leave.
    const double left = rig.runUntil([&] { return !visits->ghoulAttacking; }, 31);
    const auto visit = loggedNumber("Monster leaved at ");
    ASSERT_TRUE(visit);
    EXPECT_GE(*visit, 16);
    EXPECT_LE(*visit, 30);
    EXPECT_NEAR(left - arrived, *visit, 0.03);
    EXPECT_TRUE(ghoul->goHome);
    EXPECT_TRUE(marker1->getBool("leave"));
    EXPECT_TRUE(marker2->getBool("leave"));
    EXPECT_TRUE(note->activeSelf()) << "the clown note at the first departure";
    EXPECT_EQ(MonsterRig::playsOf("GhoulVisits/Departure"), 0);

    // The departure sound a whole number of seconds from 4 to 6 later.
    const double heard = rig.runUntil([&] { return MonsterRig::playsOf("GhoulVisits/Departure") > 0; }, 7);
    const double after = heard - left;
    // Each permitted value is tested separately, so a delay of 4.5 s fails although it lies
    // between 4 and 6.
    EXPECT_TRUE(std::abs(after - 4) < 0.03 || std::abs(after - 5) < 0.03 || std::abs(after - 6) < 0.03) << after;
    EXPECT_FALSE(rig.h.logged("DELAYED FOR CLOWN Monster spawn"));
}

TEST_F(Ghoul, AClownOnTheMapDelaysTheWarningBy33sWithTheVisitAlreadyUnderWay) {
    clowns->clownOnMap = true;
    rig.run(0.1);
    visits->StartLoop1();
    const double attacking = rig.runUntil([&] { return visits->ghoulAttacking; }, 230);
    EXPECT_EQ(MonsterRig::playsOf("GhoulVisits"), 0);
    // This stops 0.1 s short of the delay, so a warning that comes even slightly early is caught.
    // The visit flag is already up during this time, and it is the same flag that makes an
    // arriving clown wait.
    rig.run(32.9);
    EXPECT_FALSE(rig.h.logged("DELAYED FOR CLOWN Monster spawn"));
    EXPECT_EQ(MonsterRig::playsOf("GhoulVisits"), 0) << "no warning during the 33 s";
    EXPECT_TRUE(visits->ghoulAttacking);
    const double warned = rig.runUntil([&] { return MonsterRig::playsOf("GhoulVisits") > 0; }, 1);
    EXPECT_NEAR(warned - attacking, 33, 0.03);
    EXPECT_TRUE(rig.h.logged("DELAYED FOR CLOWN Monster spawn"));
    EXPECT_FALSE(loggedNumber("Monster spawn time at ")) << "the delayed warning has its own line";
}

TEST_F(Ghoul, TheClownNoteIsShownAtTheFirstDepartureOnly) {
    for (int visit = 0; visit < 2; ++visit) {
        visits->StartLoop1();
        // The limit of 240 s covers the longest wait of 220 s and the longest warning of 13 s, 233
        // s in all.
        rig.runUntil([&] { return ghoulObject->activeSelf(); }, 240);
        rig.runUntil([&] { return !visits->ghoulAttacking; }, 31);
        EXPECT_TRUE(visits->noteShown);
        EXPECT_EQ(note->activeSelf(), visit == 0) << "visit " << visit;
        note->setActive(false);  // read and put away
        // The ghoul is hidden by hand, without waiting for it to walk off the map. The next round
        // then has a real arrival to wait for.
        ghoulObject->setActive(false);
    }
}

TEST_F(Ghoul, ChasesThePlayerOrWalksTheRingFromTheSecondPoint) {
    ghoulObject->setActive(true);
    ghoulObject->setPosition({0, 0, 0});
    rig.player->setPosition({10, 0, -10});
    rig.run(0.2);
    EXPECT_NEAR(agent->destination().x, 10, 1e-3) << "outside, it runs at the player";
    EXPECT_NEAR(agent->destination().z, -10, 1e-3);

    ghoul->followPlayer = false;  // the player hides, far away
    rig.player->setPosition({-30, 0, 15});
    std::vector<int> visited;
    // Starting from the current index means that only changes are recorded. The first recorded
    // value is 1, so the walk heads for the second point and not for the one at index 0.
    int last = ghoul->waypointIndex;
    rig.runUntil(
        [&] {
            if (ghoul->waypointIndex != last) visited.push_back(last = ghoul->waypointIndex);
            return visited.size() >= 6;
        },
        60);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 0, 1, 2})) << "array order, cyclic, the first point being index 1";
    EXPECT_NEAR(agent->destination().x, points[2]->position().x, 1e-3);

    ghoul->followPlayer = true;  // the player steps out
    rig.run(0.05);
    EXPECT_NEAR(agent->destination().x, rig.player->position().x, 1e-3) << "at once";
    ghoul->goHome = true;  // unless it is leaving: no longer re-aimed at the player
    rig.player->setPosition({-20, 0, -15});
    rig.run(0.5);
    // The target is still where the player stood before the last move, although the player is now
    // at -20. Once `goHome` is set, `followPlayer` no longer updates it.
    EXPECT_NEAR(agent->destination().x, -30, 1e-3);
}

TEST_F(Ghoul, FacesTheWayItWalks) {
    ghoulObject->setActive(true);
    ghoulObject->setPosition({0, 0, 0});
    GameObject* look = ghoulObject->findChild("Sprite");
    rig.player->setPosition({12, 0, 0});
    rig.run(0.5);
    // The picture faces left at a positive scale, so walking right mirrors it with a negative x.
    // The size must stay 0.2, and y must not change with the turn.
    EXPECT_FLOAT_EQ(look->localScale.x, -0.2f) << "walking right";
    rig.player->setPosition({-12, 0, 0});
    rig.run(1.5);
    EXPECT_FLOAT_EQ(look->localScale.x, 0.2f) << "walking left";
    EXPECT_FLOAT_EQ(look->localScale.y, 0.2f);
}

TEST_F(Ghoul, VanishesExactlyPastTheMapLimitsAndStartsTheNextWait) {
    struct Case {
        float x;
        bool gone;
    };
    // The limit is 60 units on either side, tested just inside and just outside. The same ghoul is
    // reused, so each round first restores everything that an earlier disappearance may have
    // changed.
    for (const Case c : {Case{59.9f, false}, Case{60.05f, true}, Case{-59.9f, false}, Case{-60.05f, true}}) {
        SCOPED_TRACE(c.x);
        ghoulObject->setActive(true);
        item->setActive(false);
        ghoul->goHome = true;
        // With no waypoints and no path the ghoul can't walk over the limit by itself during the
        // frame that is checked.
        ghoul->waypoints.clear();  // standing where it is put
        agent->resetPath();
        marker1->setBool("leave", true);
        marker2->setBool("leave", true);
        ghoulObject->setPosition({c.x, 0, 0});
        // An earlier round may have left its next wait running. Stopping it first means that a
        // running sequence found below was started by this round's disappearance.
        visits->stopAllSequences();
        rig.h.frames(1);
        EXPECT_EQ(!ghoulObject->activeSelf(), c.gone);
        EXPECT_EQ(item->activeSelf(), c.gone) << "the departure item";
        EXPECT_EQ(ghoul->goHome, !c.gone);
        EXPECT_EQ(marker1->getBool("leave"), !c.gone);
        EXPECT_EQ(marker2->getBool("leave"), !c.gone);
        EXPECT_EQ(visits->runningSequences() > 0, c.gone) << "the next wait";
        if (c.gone) {
            EXPECT_TRUE(marker1->isInState("enemySpawnPoint"));
        }
    }
}

TEST_F(Ghoul, ALeavingGhoulFollowsItsPointsOffTheMap) {
    ghoulObject->setActive(true);
    ghoulObject->setPosition({0, 0, 0});
    ghoul->followPlayer = false;
    ghoul->goHome = true;
    rig.run(1);
    // The markers carry the points down the road past the eastern limit.
    for (auto* p : points) p->setPosition({68, 0, p->position().z});
    const double gone = rig.runUntil([&] { return !ghoulObject->activeSelf(); }, 30);
    EXPECT_LT(gone, 29) << "never left";
    EXPECT_GT(ghoulObject->position().x, 60);
    EXPECT_TRUE(item->activeSelf());
}

TEST_F(Ghoul, TheCatchEndsTheRunOnceAndTheGhoulLeaves2p75sLater) {
    // The pointer is hidden first, as otherwise finding it visible at the end would say nothing
    // about the catch.
    hidePointer(rig.h.engine->input());
    ghoulObject->setActive(true);
    ghoulObject->setPosition({0, 0, 0});
    rig.player->setPosition({4, 0, 0});
    const double caught = rig.runUntil([&] { return rig.pc->isDead; }, 5);
    ASSERT_TRUE(rig.pc->isDead);
    EXPECT_TRUE(ghoul->attacked);
    EXPECT_TRUE(rig.gameOver->activeSelf());
    EXPECT_EQ(UISystem::selected(), rig.retry) << "focus on Retry";
    EXPECT_TRUE(body->getTrigger("attack"));
    EXPECT_FALSE(body->getBool("Move"));
    EXPECT_EQ(MonsterRig::playsOf("Ghoul"), 1);

    // Walking out and in again does nothing more.
    rig.player->setPosition({0, 0, -10});
    // The player spends 0.2 s outside the box so that coming back is a genuine second entry. The
    // single play counted below shows that `attacked` blocks a repeat.
    rig.run(0.2);
    rig.player->setPosition(ghoulObject->position());
    rig.run(0.2);
    EXPECT_EQ(MonsterRig::playsOf("Ghoul"), 1) << "a second touch does nothing";

    rig.runUntil([&] { return ghoul->goHome; }, 3);
    // The 2.75 s run from the first touch, so the second one must not restart them. Afterwards the
    // ghoul gives up the chase and its walking flag is on again.
    EXPECT_NEAR(rig.clock() - caught, 2.75, 0.03);
    EXPECT_FALSE(ghoul->followPlayer);
    EXPECT_TRUE(body->getBool("Move"));
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
}

TEST(GhoulOdds, TheClickerHeadLookComesInAboutHalfOfAllCatches) {
    int clicker = 0;
    constexpr int catches = 200;
    for (int seed = 1; seed <= catches; ++seed) {
        MonsterRig rig;
        Engine& e = *rig.h.engine;
        // Fixed seeds make the count the same on each run, so this test can't fail by chance now
        // and then.
        e.random().setSeed(static_cast<uint64_t>(seed));
        GameObject* o = e.create("Ghoul");
        o->addComponent<NavAgent>();
        auto* box = o->addComponent<BoxCollider>();
        box->isTrigger = true;
        auto* g = o->addComponent<enemyController>();
        g->body = rig.animator(o, ghoulBodyController());
        g->playerController = rig.player;
        g->followPlayer = false;
        o->setPosition({0, 0, 0});
        // The player is put right on top of the ghoul, so the catch comes within 0.1 s and no
        // chase is needed. Most of the ghoul's references are left empty, as the look is all that
        // matters here.
        rig.player->setPosition({0, 0, 0});
        rig.run(0.1);
        ASSERT_TRUE(rig.pc->isDead) << "seed " << seed;
        if (g->body->getBool("clickerHead")) ++clicker;
    }
    // For an even chance over 200 catches the expected count is 100 with a standard deviation of
    // about 7. The accepted range of 71 to 129 is roughly four deviations wide on each side, so it
    // rejects a clearly lopsided choice and tolerates ordinary spread.
    EXPECT_GT(clicker, 70);
    EXPECT_LT(clicker, 130);
}

}  // namespace
}  // namespace dusk
