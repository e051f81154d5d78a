// The deer that becomes the wendigo (wendigoController).
#include <gtest/gtest.h>

#include "input/PointerModes.h"
#include "threats/MonsterRig.h"
#include "threats/wendigoController.h"
#include "world/lightCycle.h"

namespace dusk {
namespace {
using test::MonsterRig;

// Drives one creature through its whole cycle: a deer that walks and pauses, detects the player,
// turns into the beast, chases, then calms down and re-arms. A trigger sphere does the detecting
// and a separate box does the catching, and the controller switches them on and off in turn. Both
// looks and the sounds are child objects, so the tests read the current phase from which of them
// are active, along with agent speed and canKill. Detection starts a timed sequence that a catch
// must cancel, and most times below are counted from that detection.
struct Wendigo : ::testing::Test {
    MonsterRig rig;
    GameObject* root = nullptr;
    wendigoController* w = nullptr;
    NavAgent* agent = nullptr;
    SphereCollider* sphere = nullptr;
    BoxCollider* box = nullptr;
    GameObject* deerLook = nullptr;
    GameObject* beastLook = nullptr;
    GameObject* runSteps = nullptr;
    GameObject* roar = nullptr;
    GameObject* chase = nullptr;
    GameObject* eat = nullptr;
    GameObject* waypoint = nullptr;
    lightCycle* cycle = nullptr;
    AudioSource* steps = nullptr;

    Wendigo() {
        Engine& e = *rig.h.engine;
        e.beginBatch();
        cycle = e.create("LightCycle")->addComponent<lightCycle>();
        waypoint = e.create("DeerWaypoint");
        waypoint->setPosition({-20, 0, 10});
        root = e.create("Wendigo");
        root->setPosition({20, 0, 0});
        agent = root->addComponent<NavAgent>();
        agent->speed = 1.5f;
        sphere = root->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 4;
        box = root->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 2, 0.8f};
        // The box stays off while the deer roams and comes on with the beast, so catching needs
        // both this collider and canKill.
        box->setEnabled(false);
        deerLook = e.create("Deer", root);
        deerLook->localScale = {0.2f, 0.2f, 0.2f};
        beastLook = e.create("Beast", root);
        beastLook->localScale = {0.226f, 0.226f, 0.226f};
        beastLook->setActive(false);
        // These sounds are switched by activating their objects, so they start inactive and the
        // tests read activeSelf to tell what is on.
        auto shownSound = [&](const char* name) {
            GameObject* o = e.create(name, root);
            o->setActive(false);
            return o;
        };
        runSteps = shownSound("RunSteps");
        roar = shownSound("Roar");
        chase = shownSound("Chase");
        eat = shownSound("Eat");
        w = root->addComponent<wendigoController>();
        w->player = rig.player;
        w->animDeer = rig.animator(deerLook, test::controllerWith("testDeer", R"({"name": "idle", "type": "flag"},
                                                                                 {"name": "transform", "type": "trigger"})"));
        w->animWendigo =
            rig.animator(beastLook, test::controllerWith("testWendigo", R"({"name": "attack", "type": "flag"},
            {"name": "eat", "type": "flag"}, {"name": "untransform", "type": "trigger"})"));
        // The deer heads for the player while this is true and for waypoint2 otherwise. Tests
        // clear it to stand for the safe zone.
        w->followPlayer = true;
        w->waypoint2 = waypoint;
        w->wendigoEntity = beastLook;
        w->deerEntity = deerLook;
        // The controller has two pairs of references to the looks, and here both pairs point to
        // the same two objects.
        w->deer = deerLook;
        w->wendigo = beastLook;
        w->deerSpeed = 1.5f;
        w->wendigoSpeed = 6;
        // This field takes the player's GameObject, unlike the shadow monster's field of the same
        // name, which takes rig.pc.
        w->playerController = rig.player;
        w->gameOverPanel = rig.gameOver;
        w->retryFirstButton = rig.retry;
        w->runStepsSound = runSteps;
        w->roarSound = roar;
        w->chaseSound = chase;
        w->eatSound = eat;
        w->biteSound = rig.sound("Bite", root);
        steps = rig.sound("Steps", root);
        w->deerWalkSound = steps;
        w->timeToIdle = 100;  // no pause unless a test wants one
        w->timeToWalk = 1;
        w->lightCycle = cycle;
        e.endBatch();
        rig.player->setPosition({-30, 0, -15});
    }
    // Puts the player inside the detection sphere, then well out of reach; returns the detection time.
    double detectAndFlee() {
        // The controller gets a few frames to record its starting values before anything is
        // detected.
        rig.run(0.05);
        // The place is relative to the deer, which has already walked a little. At 3 units it lies
        // inside the day radius of 4.
        rig.player->setPosition(root->position() + Vec3{-3, 0, 0});
        const double seen = rig.runUntil([&] { return roar->activeSelf(); }, 1);
        // That is some 85 units away, while a chase of 6 s at speed 6 covers 36, so a test using
        // this helper sees the full sequence unless it moves the player back.
        rig.player->setPosition({-65, 0, -18});
        return seen;
    }
};

TEST_F(Wendigo, WalksAndPausesInItsRhythmRestartingFromTheSceneValues) {
    w->timeToIdle = 2;
    w->timeToWalk = 1;
    // The first frames copy both scene values into the initial fields. The counters themselves run
    // down, so each new round needs those copies.
    rig.run(0.05);
    EXPECT_FLOAT_EQ(w->initialTimeToIdle, 2);
    EXPECT_FLOAT_EQ(w->initialTimeToWalk, 1);
    const double t0 = rig.clock();
    const double paused = rig.runUntil([&] { return agent->speed == 0; }, 3);
    // 0.05 s of the 2 s walk had passed before t0 was taken, which leaves 1.95. Despite the names,
    // timeToIdle measures the walk and timeToWalk the pause.
    EXPECT_NEAR(paused - t0, 1.95, 0.03);
    EXPECT_TRUE(w->animDeer->getBool("idle"));
    EXPECT_TRUE(steps->isPaused());
    const double walking = rig.runUntil([&] { return agent->speed > 0; }, 2);
    EXPECT_NEAR(walking - paused, 1, 0.03);
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    EXPECT_FALSE(w->animDeer->getBool("idle"));
    // Both counters are refilled as the walk resumes. If one were not, the next round would start
    // with a spent counter and lose the rhythm.
    EXPECT_NEAR(w->timeToIdle, 2, 1e-4);
    EXPECT_NEAR(w->timeToWalk, 1, 1e-4);
    const double again = rig.runUntil([&] { return agent->speed == 0; }, 3);
    EXPECT_NEAR(again - walking, 2, 0.03) << "the same rhythm after every pause";
}

TEST_F(Wendigo, HeadsForThePlayerOrForItsWaypointAndFacesItsWay) {
    rig.player->setPosition({-10, 0, 0});
    rig.run(1);
    EXPECT_NEAR(agent->destination().x, -10, 1e-3);
    // The looks face left at positive x scale, and turning right flips the sign of x while keeping
    // the size. The hidden beast is turned too, so it already faces the right way when it appears.
    EXPECT_FLOAT_EQ(deerLook->localScale.x, 0.2f) << "walking left";
    EXPECT_FLOAT_EQ(beastLook->localScale.x, 0.226f);
    rig.player->setPosition({60, 0, 0});
    rig.run(1);
    EXPECT_FLOAT_EQ(deerLook->localScale.x, -0.2f) << "walking right";
    EXPECT_FLOAT_EQ(beastLook->localScale.x, -0.226f);
    EXPECT_FLOAT_EQ(deerLook->localScale.y, 0.2f);

    // Not following: it finishes its walk, then goes to its waypoint and stays there.
    w->followPlayer = false;
    // A destination at its own feet ends the current walk at once, so the change to the waypoint
    // can be seen within half a second.
    agent->setDestination(root->position());
    rig.run(0.5);
    EXPECT_NEAR(agent->destination().x, waypoint->position().x, 1e-3);
    // The waypoint is about 41 units away, or some 27 s at speed 1.5. The rest of the 40 s shows
    // that the deer stays there.
    rig.run(40);
    EXPECT_NEAR(root->position().x, waypoint->position().x, 0.15);
    EXPECT_NEAR(root->position().z, waypoint->position().z, 0.15);
}

TEST_F(Wendigo, AtNightTheDetectionSphereShrinksTo1Over1p65) {
    rig.run(0.05);
    agent->speed = 0;  // standing, so that only the radius decides
    EXPECT_FLOAT_EQ(w->baseRadius, 4);
    cycle->isNight = true;
    rig.h.frames(1);
    // This is about 2.42, so a player at 3 units falls between the night and day radii.
    EXPECT_FLOAT_EQ(sphere->radius, 4 / 1.65f);
    // A player at 3 units is seen by day only.
    rig.player->setPosition(root->position() + Vec3{-3, 0, 0});
    rig.run(0.3);
    EXPECT_FALSE(roar->activeSelf());
    cycle->isNight = false;
    rig.h.frames(1);
    // Day must bring back exactly 4, the value kept in baseRadius, or the sphere would drift in
    // size from one night to the next.
    EXPECT_FLOAT_EQ(sphere->radius, 4);
    rig.run(0.1);
    EXPECT_TRUE(roar->activeSelf());
}

TEST_F(Wendigo, TheTransformationRoarsRisesChasesFor6sCalmsAndReArms) {
    // Changes fall 0.4 s after detection (the beast appears), at 1.4 (the chase starts), 7.4 (it
    // ends), 7.8 (the deer is back) and 12.8 (the sphere is on again). The moments below sit 0.05
    // s to either side of these times.
    const double seen = detectAndFlee();
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_TRUE(w->animDeer->getTrigger("transform"));
    struct Moment {
        double at;
        bool sphereOn, boxOn, beast, canKill, runSteps, chaseSound;
        float speed;
    };
    // The times from the first stay in the sphere; the roar lasts until the calming.
    for (const Moment m :
         {Moment{0.35, true, false, false, false, false, false, 0},
          Moment{0.45, false, true, true, false, false, false, 0},
          Moment{1.35, false, true, true, false, false, false, 0}, Moment{1.45, false, true, true, true, true, true, 6},
          Moment{7.35, false, true, true, true, true, true, 6},
          Moment{7.45, false, false, true, false, false, true, 0.4f},
          Moment{7.85, false, false, false, false, false, true, 1.5f},
          Moment{12.75, false, false, false, false, false, true, 1.5f},
          Moment{12.85, true, false, false, false, false, false, 1.5f}}) {
        rig.run(seen + m.at - rig.clock());
        SCOPED_TRACE(m.at);
        EXPECT_EQ(sphere->enabled(), m.sphereOn);
        EXPECT_EQ(box->enabled(), m.boxOn);
        EXPECT_EQ(beastLook->activeSelf(), m.beast);
        EXPECT_EQ(deerLook->activeSelf(), !m.beast);
        EXPECT_EQ(w->canKill, m.canKill);
        EXPECT_EQ(runSteps->activeSelf(), m.runSteps);
        EXPECT_EQ(chase->activeSelf(), m.chaseSound);
        EXPECT_FLOAT_EQ(agent->speed, m.speed);
        EXPECT_EQ(roar->activeSelf(), m.at < 7.4);
    }
    EXPECT_TRUE(w->animWendigo->getTrigger("untransform"));
    EXPECT_FALSE(rig.pc->isDead) << "out of reach for the 6 s";
}

TEST_F(Wendigo, NobodyIsDetectedDuringThe5p4sAfterAChase) {
    const double seen = detectAndFlee();
    rig.run(seen + 7.5 - rig.clock());  // the chase is over
    // Two units is inside the sphere's radius, so only its being switched off keeps the player
    // unnoticed.
    rig.player->setPosition(root->position() + Vec3{-2, 0, 0});
    rig.run(seen + 12.75 - rig.clock());
    EXPECT_FALSE(roar->activeSelf()) << "re-arming";
    EXPECT_FALSE(w->canKill);
    // This passes 12.8 s, when the sphere comes back on. A player already standing in it must be
    // detected without having to step in again.
    rig.run(0.2);
    EXPECT_TRUE(roar->activeSelf()) << "armed again";
}

TEST_F(Wendigo, TouchingTheDeerNeverKills) {
    rig.player->setPosition(root->position());
    // The box is on from 0.4 s and overlaps the player, but canKill does not come until 1.4 s. The
    // run stops just before that.
    rig.run(1.3);  // roaring and rising, with the player in the box
    EXPECT_FALSE(rig.pc->isDead);
    EXPECT_FALSE(w->alreadyAttack);
}

TEST_F(Wendigo, ACatchDuringTheChaseEndsTheRunAndStopsTheCalming) {
    hidePointer(rig.h.engine->input());
    const double seen = detectAndFlee();
    // Two seconds in lies between the start of the chase at 1.4 s and its end at 7.4 s.
    rig.run(seen + 2 - rig.clock());
    ASSERT_TRUE(w->canKill);
    rig.player->setPosition(root->position());
    rig.run(0.1);
    EXPECT_TRUE(rig.pc->isDead);
    EXPECT_TRUE(w->alreadyAttack);
    EXPECT_TRUE(w->animWendigo->getBool("eat"));
    EXPECT_TRUE(rig.gameOver->activeSelf());
    EXPECT_EQ(UISystem::selected(), rig.retry);
    EXPECT_TRUE(w->retryFocused);
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    EXPECT_FALSE(runSteps->activeSelf());
    EXPECT_FALSE(chase->activeSelf());
    EXPECT_TRUE(eat->activeSelf());
    // The sequence that would end the chase has to be gone, or it would turn the beast back into a
    // deer over the game-over screen.
    EXPECT_EQ(w->runningSequences(), 0u);
    // Focus is given once: a player who moves it keeps it.
    UISystem::setSelected(nullptr);
    rig.run(0.2);
    EXPECT_EQ(UISystem::selected(), nullptr);
    // The clock now stands past 10 s from detection, beyond the 7.8 s at which the deer would have
    // been back.
    rig.run(8);
    EXPECT_TRUE(beastLook->activeSelf()) << "no calming after a catch";
    EXPECT_TRUE(w->canKill);
}

TEST_F(Wendigo, EnteringTheCabinDuringAChaseOnlyStopsTheFollowing) {
    const double seen = detectAndFlee();
    rig.run(seen + 2 - rig.clock());
    // The destination is still far off after half a second at speed 6, so the beast cannot have
    // arrived and any change here would come from clearing followPlayer.
    const Vec3 last = agent->destination();
    w->followPlayer = false;  // the safe zone
    rig.run(0.5);
    EXPECT_NEAR(agent->destination().x, last.x, 1e-3) << "it keeps its last destination";
    // Just after 7.4 s. The end of the chase is timed from the detection and does not depend on
    // followPlayer.
    rig.run(seen + 7.45 - rig.clock());
    EXPECT_FALSE(w->canKill) << "the chase still ends after its 6 s";
}

}  // namespace
}  // namespace dusk
