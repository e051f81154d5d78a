// The night's clowns: the controller's schedule and its ghoul deferral, the
// balloon taken and handed over, killer mode, the chase and the catch, the
// leave sequences and `clownOnMap`; the carried balloon's sway flags and the
// proximity sound.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "support/Harness.h"
#include "support/TestAssets.h"
#include "threats/balloonController.h"
#include "threats/clown1.h"
#include "threats/clownController.h"
#include "threats/clownSoundOnProximity.h"
#include "threats/loop1.h"
#include "world/lightCycle.h"

namespace dusk::test {
namespace {

// The wildcard transitions let a trigger move the clown from whatever state it is in. Nothing
// leads back to idle, so a test can still find it in "exit" or "killer" well after the one-second
// clip has run out.
const AnimatorController* clownAnimController() {
    return controllerFromJson("testClownAnim", R"({
        "parameters": [ {"name": "exit", "type": "trigger"}, {"name": "killer", "type": "trigger"},
                        {"name": "attack", "type": "trigger"} ],
        "defaultState": "idle",
        "states": [ {"name": "idle", "length": 1, "loop": true}, {"name": "exit", "length": 1},
                    {"name": "killer", "length": 1}, {"name": "attack", "length": 1} ],
        "transitions": [ {"from": "*", "to": "exit", "conditions": [{"parameter": "exit"}]},
                         {"from": "*", "to": "killer", "conditions": [{"parameter": "killer"}]},
                         {"from": "*", "to": "attack", "conditions": [{"parameter": "attack"}]} ] })");
}

// There are no parameters or transitions here, so "clownMusicBoxFade" can be entered only by
// playing the state by name. A test that finds the box back in "idle" therefore knows that the
// leave sequence put it there.
const AnimatorController* musicBoxController() {
    return controllerFromJson("testMusicBox", R"({
        "parameters": [],
        "defaultState": "idle",
        "states": [ {"name": "idle", "length": 1, "loop": true}, {"name": "clownMusicBoxFade", "length": 2} ],
        "transitions": [] })");
}

// One controller serves two animators: `popUp` is read on the crying clown's needs sign, the two
// moving flags on the carried balloon. All three default to false, so a true value in a test was
// set by the code under test.
const AnimatorController* flagsController() {
    return controllerFromJson("testClownFlags", R"({
        "parameters": [ {"name": "popUp", "type": "flag", "default": false},
                        {"name": "movingLeft", "type": "flag", "default": false},
                        {"name": "movingRight", "type": "flag", "default": false} ],
        "defaultState": "idle",
        "states": [ {"name": "idle", "length": 1, "loop": true} ],
        "transitions": [] })");
}

// The clown controller's own animator needs no more than a running state, because the tests look
// at its `speed` alone: 0 while a clown is on the map, 1 after it has left.
const AnimatorController* idleController() {
    return controllerFromJson("testClownControllerIdle", R"({
        "parameters": [], "defaultState": "idle",
        "states": [ {"name": "idle", "length": 1, "loop": true} ], "transitions": [] })");
}

AudioSource* soundOn(GameObject* object) {
    auto* s = object->addComponent<AudioSource>();
    // The source gets a placeholder clip so that it has something to play. Tests then count plays
    // by the object's path instead of listening for a particular sound.
    s->clip = AudioClip::placeholder();
    return s;
}

// Counts the recorded plays whose source path equals `sourcePath` exactly. The sound of a child
// object has a longer path, so the chase sound under the crying clown doesn't count as a play of
// "CryingClown".
int playsFrom(const std::string& sourcePath) {
    int n = 0;
    for (const auto& r : AudioSystem::played())
        if (r.source == sourcePath) ++n;
    return n;
}

constexpr Vec3 balloonClownAt{10, 0, 0};
constexpr Vec3 cryingClownAt{-10, 0, 0};
// From here each clown is about 15.6 units away (10 across, 12 deep), well outside both trigger
// boxes. Tests park the player here so that no clown is touched by accident.
constexpr Vec3 farAway{0, 0, 12};

// A farm in code: the player, the day cycle and ghoul flags, both clowns hidden
// as the scene holds them, the music box, the carried balloon, a door collider
// on the walkable map, and the game-over panel.
struct ClownRig {
    explicit ClownRig(uint64_t seed = 7) {
        Engine& e = *h.engine;
        // The seed is set before any component runs, so two rigs with the same seed draw the same
        // waits. The deferral and overlap tests depend on this: they measure a plain run first and
        // compare a second one with it.
        e.random().setSeed(seed);
        // Everything up to `endBatch` is created and wired as one batch, and a frame is run
        // afterwards. A new reference belongs inside the batch, so that a test starts with all of
        // them already in place.
        e.beginBatch();

        GameObject* ground = e.create("Ground");
        surface = ground->addComponent<NavSurface>();
        surface->size = {60, 40};

        player = e.create("Player");
        player->tag = "Player";
        player->localPosition = farAway;
        mover = player->addComponent<CharacterMover>();
        mover->radius = 0.3f;
        pc = player->addComponent<playerController>();
        // Three different objects are called "Balloon": this one, carried by the player, one in
        // the balloon clown's hand and one under the crying clown. Use the rig's pointers to tell
        // them apart, not the name.
        playerBalloon = e.create("Balloon", player);
        playerBalloon->setActive(false);
        balloonAnim = playerBalloon->addComponent<Animator>();
        balloonAnim->controller = flagsController();
        sway = playerBalloon->addComponent<balloonController>();
        sway->playerController = mover;
        sway->playerControllerScript = pc;
        sway->anim = balloonAnim;

        day = e.create("DayNight")->addComponent<lightCycle>();
        // The ghoul takes no part as a creature in these tests. This component just supplies
        // `ghoulAttacking`, which the tests switch by hand; `StartLoop1` is not called here.
        ghoul = e.create("GhoulLoop")->addComponent<loop1>();

        door = e.create("DoorCollider");
        door->localPosition = {0, 0.5f, -6};
        // With its centre at height 0.5 and a height of 1, the box stands on the ground. It counts
        // as an obstacle in the walkable map, which is how the chase test can see that the door
        // was opened.
        door->addComponent<BoxCollider>()->size = {6, 1, 0.4f};

        musicBoxObject = e.create("MusicBox");
        musicBox = musicBoxObject->addComponent<Animator>();
        musicBox->controller = musicBoxController();

        GameObject* controllerObject = e.create("Clowns");
        controllerAnim = controllerObject->addComponent<Animator>();
        controllerAnim->controller = idleController();
        controller = controllerObject->addComponent<clownController>();
        controller->lightCycle = day;
        controller->loop1 = ghoul;

        // The balloon clown.
        clown = e.create("BalloonClown");
        clown->localPosition = balloonClownAt;
        clownBox = clown->addComponent<BoxCollider>();
        clownBox->isTrigger = true;
        clownBox->size = {3, 2, 3};
        // The trigger starts switched off, as the clown's arrival sequence is what turns it on
        // after 5.5 s. Were it on from the start, the tests for the early interact would prove
        // nothing.
        clownBox->setEnabled(false);
        clownAnim = clown->addComponent<Animator>();
        clownAnim->controller = clownAnimController();
        soundOn(clown);
        c1 = clown->addComponent<clown1>();
        // The patience is 60 s, while the crying clown comes 60 to 99 s after this one, so the two
        // visits can overlap with the default. Tests that need them apart, or need this clown to
        // stay, set their own value.
        c1->defaultTime = 60;
        handBalloon = e.create("Balloon", clown);
        c1->balloon = handBalloon;
        c1->balloonOutline = e.create("Outline", clown);
        c1->balloonOutline->setActive(false);
        c1->leaveWithBalloonSound = e.create("LeaveSound", clown);
        c1->leaveWithBalloonSound->setActive(false);
        c1->playerBalloon = playerBalloon;
        c1->clownController = controller;
        c1->anim = clownAnim;
        c1->musicBox = musicBox;
        clown->setActive(false);

        // The crying clown.
        clownie = e.create("CryingClown");
        clownie->tag = "Clown";
        clownie->localPosition = cryingClownAt;
        clownieBox = clownie->addComponent<BoxCollider>();
        clownieBox->isTrigger = true;
        clownieBox->size = {2, 2, 2};
        clownieBox->setEnabled(false);
        // The crying clown has two colliders with different jobs: the trigger box detects the
        // player, and this solid capsule is its body. The chase switches the capsule off and
        // leaves the box on.
        body = clownie->addComponent<CapsuleCollider>();
        body->radius = 0.3f;
        agent = clownie->addComponent<NavAgent>();
        clownieAnim = clownie->addComponent<Animator>();
        clownieAnim->controller = clownAnimController();
        soundOn(clownie);
        c2 = clownie->addComponent<clown2>();
        c2->defaultTime = 40;
        c2->player = player;
        c2->playerController = pc;
        c2->clownController = controller;
        c2->balloon = e.create("Balloon", clownie);
        c2->balloon->setActive(false);
        c2->playerBalloon = playerBalloon;
        c2->outline = e.create("Outline", clownie);
        c2->outline->setActive(false);
        c2->anim = clownieAnim;
        c2->musicBox = musicBox;
        c2->needsObj = e.create("Needs", clownie);
        needs = c2->needsObj->addComponent<Animator>();
        needs->controller = flagsController();
        c2->needs = needs;
        c2->surface = surface;
        c2->cabinDoorCollider = door;
        runSound = soundOn(e.create("RunSound", clownie));
        runSound->loop = true;
        c2->clownieRunSound = runSound;
        c2->clownieCry = e.create("Cry", clownie);
        c2->clownieGetMad = e.create("GetMad", clownie);
        c2->clownieGetMad->setActive(false);
        c2->clownieAttackBalloon = e.create("AttackBalloon", clownie);
        c2->clownieAttackBalloon->setActive(false);
        c2->balloonPopFx = e.create("PopFx", clownie);
        c2->balloonPopFx->setActive(false);
        c2->clownieAttackNoBalloon = e.create("AttackNoBalloon", clownie);
        c2->clownieAttackNoBalloon->setActive(false);
        clownie->setActive(false);

        controller->clown = clown;
        controller->clownie = clownie;
        // Despite the field's name, this is the balloon in the clown's hand and not the clown. It
        // must be shown again at each arrival, since both ways of leaving hide it.
        controller->balloonClown = handBalloon;

        GameObject* canvas = e.create("Canvas");
        gameOver = e.create("GameOver", canvas);
        // The retry button sits under the hidden panel, so it comes into view together with the
        // panel at game over.
        retry = e.create("Retry", gameOver);
        retry->addComponent<Button>();
        gameOver->setActive(false);
        c2->gameOverPanel = gameOver;
        c2->retryFirstButton = retry;

        e.endBatch();
        h.frames(1);
    }

    // This is the engine's game time, which the tests subtract to measure durations. Deadlines and
    // input presses use `h.now()` instead; don't mix the two within one subtraction.
    double clock() const { return h.engine->time().time(); }
    // Runs frame by frame until the condition holds; returns the clock then (or -1 after `limit` s).
    double runUntil(const std::function<bool()>& condition, double limit) {
        const double end = h.now() + limit;
        while (h.now() < end) {
            // A frame runs before the first check, so even a condition that already holds costs
            // one frame. Intervals measured this way can be off by a frame, hence the usual
            // tolerance of 0.021 s for steps of 0.02 s.
            h.frames(1);
            if (condition()) return clock();
        }
        // Most callers subtract the result without checking it, so a timeout shows up as a wildly
        // wrong interval. Where -1 would mislead, assert first that the result is above 0.
        return -1;
    }
    // Night falls; returns the clock of the frame in which the controller saw it.
    double nightFalls() {
        // The flag is set by hand, so night comes at a known frame. The controller has to notice
        // it within the next frame, and the clock returned is the zero point for the waits.
        day->isNight = true;
        h.frames(1);
        EXPECT_TRUE(controller->clownCalled);
        return clock();
    }
    // The 200 s limit covers the longest case: a wait of up to 89 s here, or 99 s for the crying
    // clown, plus the 25 s that a ghoul visit adds.
    double balloonClownArrives() {
        return runUntil([&] { return clown->activeSelf(); }, 200);
    }
    double cryingClownArrives() {
        return runUntil([&] { return clownie->activeSelf(); }, 200);
    }
    void pressInteract() {
        // The press is stamped just after the present moment, and two frames are run so that its
        // effects are visible on return. A clock read afterwards may therefore lag the actual
        // interaction by a frame.
        h.input.press(h.now() + 0.001, Key::F);
        h.frames(2);
    }
    void stepInto(GameObject* object) {
        // The player is put straight onto the object without walking there. The 0.1 s that follows
        // gives the trigger a few frames to notice the overlap; pressing at once could come before
        // the clown knows the player is in range.
        player->setPosition(object->position());
        h.run(0.1);
    }

    // The harness holds the engine that the constructor body uses, so it has to be a member
    // initialised before that body runs. The pointers below are plain references into the engine's
    // objects and are of no use once the rig is gone.
    Harness h{0.02};
    NavSurface* surface = nullptr;
    GameObject* player = nullptr;
    CharacterMover* mover = nullptr;
    playerController* pc = nullptr;
    GameObject* playerBalloon = nullptr;
    Animator* balloonAnim = nullptr;
    balloonController* sway = nullptr;
    lightCycle* day = nullptr;
    loop1* ghoul = nullptr;
    GameObject* door = nullptr;
    GameObject* musicBoxObject = nullptr;
    Animator* musicBox = nullptr;
    Animator* controllerAnim = nullptr;
    clownController* controller = nullptr;
    GameObject* clown = nullptr;
    BoxCollider* clownBox = nullptr;
    Animator* clownAnim = nullptr;
    clown1* c1 = nullptr;
    GameObject* handBalloon = nullptr;
    GameObject* clownie = nullptr;
    BoxCollider* clownieBox = nullptr;
    CapsuleCollider* body = nullptr;
    NavAgent* agent = nullptr;
    Animator* clownieAnim = nullptr;
    Animator* needs = nullptr;
    AudioSource* runSound = nullptr;
    clown2* c2 = nullptr;
    GameObject* gameOver = nullptr;
    GameObject* retry = nullptr;
};

// Waits are whole seconds: within one frame of a whole number in [lo, hi).
void expectWholeSecondsIn(double seconds, int lo, int hi) {
    // For example, 73.02 s rounds to 73 and passes, being 0.02 off, while 73.04 s fails. The upper
    // bound is exclusive: with the range 50 to 90, a wait of 89 passes and one of 90 does not.
    const double whole = std::round(seconds);
    EXPECT_NEAR(seconds, whole, 0.021);
    EXPECT_GE(whole, lo);
    EXPECT_LT(whole, hi);
}

TEST(ClownSchedule, NoClownByDayAndOneCallPerNightWithWaitsInTheirRanges) {
    // The waits are drawn at random, so several seeds are tried, each with a new rig. The trace
    // names the seed in a failure message, which is enough to repeat that run.
    for (uint64_t seed : {1u, 2u, 3u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        ClownRig rig(seed);
        rig.h.run(5);
        EXPECT_FALSE(rig.controller->clownCalled);
        EXPECT_FALSE(rig.clown->activeSelf());

        const double night = rig.nightFalls();
        const double balloon = rig.balloonClownArrives();
        ASSERT_GT(balloon, 0);
        expectWholeSecondsIn(balloon - night, 50, 90);
        EXPECT_TRUE(rig.controller->clownOnMap);
        // A speed of 0 freezes the controller's own animation while a clown is on the map. Leaving
        // sets it back to 1, so this value and `clownOnMap` are expected to change together.
        EXPECT_EQ(rig.controllerAnim->speed, 0);
        EXPECT_TRUE(rig.handBalloon->activeSelf());
        EXPECT_FLOAT_EQ(rig.c1->timer, rig.c1->defaultTime);
        EXPECT_TRUE(rig.c1->timerRunning);

        const double crying = rig.cryingClownArrives();
        ASSERT_GT(crying, 0);
        expectWholeSecondsIn(crying - balloon, 60, 100);
        EXPECT_TRUE(rig.c2->timerRunning);
        // Unlike the balloon clown's timer, which must still be exactly full, this one may already
        // have lost one frame of time when the arrival is seen.
        EXPECT_NEAR(rig.c2->timer, rig.c2->defaultTime, 0.021);
    }
}

// The delays are measured from each clown's own arrival, not from nightfall. Each check first
// confirms that the trigger is off on arrival, as otherwise the search for the unlock would
// succeed in its first frame.
TEST(ClownSchedule, TriggersUnlockAfterFiveAndAHalfAndTwoSeconds) {
    ClownRig rig;
    rig.nightFalls();
    const double balloon = rig.balloonClownArrives();
    EXPECT_FALSE(rig.clownBox->enabled());
    rig.runUntil([&] { return rig.clownBox->enabled(); }, 10);
    EXPECT_NEAR(rig.clock() - balloon, 5.5, 0.021);

    const double crying = rig.cryingClownArrives();
    EXPECT_FALSE(rig.clownieBox->enabled());
    rig.runUntil([&] { return rig.clownieBox->enabled(); }, 10);
    EXPECT_NEAR(rig.clock() - crying, 2, 0.021);
}

TEST(ClownSchedule, InteractBeforeTheUnlockDoesNothing) {
    ClownRig rig;
    // A patience of 200 s rules out a time-out as the reason why the balloon isn't taken.
    rig.c1->defaultTime = 200;
    rig.nightFalls();
    rig.balloonClownArrives();
    rig.stepInto(rig.clown);
    rig.pressInteract();
    EXPECT_FALSE(rig.c1->atClownRange);
    EXPECT_FALSE(rig.controller->haveBalloon);
    EXPECT_FALSE(rig.playerBalloon->activeSelf());
    // With the 0.1 s of stepping in and the frames of the key press, this passes the 5.5 s mark.
    // The player hasn't moved, so a trigger that is switched on around somebody already inside
    // must still report them.
    rig.h.run(5.5);
    EXPECT_TRUE(rig.c1->atClownRange);
    EXPECT_TRUE(rig.c1->balloonOutline->activeSelf());
    rig.pressInteract();
    EXPECT_TRUE(rig.controller->haveBalloon);
}

// A ghoul visit under way when a clown's wait ends delays it by exactly 25 s, however the visit goes on.
TEST(ClownSchedule, AGhoulVisitDefersEachClownByExactly25Seconds) {
    // Each case picks which clown's wait ends during the ghoul visit, and whether the visit ends
    // before the 25 s are over. The second flag must make no difference to the deferral already
    // running.
    struct Case {
        const char* name;
        bool deferBalloonClown;
        bool ghoulLeavesDuringTheDeferral;
    };
    const Case cases[] = {
        {"balloon clown, ghoul stays", true, false},
        {"balloon clown, ghoul leaves", true, true},
        {"crying clown, ghoul stays", false, false},
        {"crying clown, ghoul leaves", false, true},
    };
    // The same seed without a ghoul gives the waits to compare with (one engine at a time).
    double balloonWait = 0, cryingWait = 0;
    {
        // Both waits are measured from nightfall, so `cryingWait` includes the balloon clown's
        // wait. The inner scope destroys this rig before the cases build theirs.
        ClownRig plain(99);
        const double night = plain.nightFalls();
        balloonWait = plain.balloonClownArrives() - night;
        cryingWait = plain.cryingClownArrives() - night;
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClownRig rig(99);
        // With 300 s of patience the balloon clown is still there when the crying clown comes, so
        // its departure can't disturb the measurement.
        rig.c1->defaultTime = 300;
        if (c.deferBalloonClown) rig.ghoul->ghoulAttacking = true;
        const double t0 = rig.nightFalls();
        if (c.deferBalloonClown) {
            // One second past the undeferred arrival is enough to show that the clown was held
            // back. If the ghoul leaves now, about 24 s of the deferral remain and must still be
            // served in full.
            rig.h.run(balloonWait + 1);
            EXPECT_FALSE(rig.clown->activeSelf());
            if (c.ghoulLeavesDuringTheDeferral) rig.ghoul->ghoulAttacking = false;
            EXPECT_NEAR(rig.balloonClownArrives() - t0, balloonWait + 25, 0.021);
        } else {
            EXPECT_NEAR(rig.balloonClownArrives() - t0, balloonWait, 0.021);
            rig.ghoul->ghoulAttacking = true;
            // This runs to one second after the crying clown would have come. The ghoul was
            // flagged only after the balloon clown's arrival, so just the second clown is
            // deferred.
            rig.h.run(cryingWait - balloonWait + 1);
            EXPECT_FALSE(rig.clownie->activeSelf());
            if (c.ghoulLeavesDuringTheDeferral) rig.ghoul->ghoulAttacking = false;
        }
        // Its own wait counts from the balloon clown's arrival; a ghoul still there defers it again.
        const double extra = c.deferBalloonClown && !c.ghoulLeavesDuringTheDeferral ? 50 : 25;
        // Say the plain arrivals are 70 s and 150 s after nightfall. A ghoul that stays from the
        // start moves them to 95 s and 200 s, as the second clown inherits the first delay and
        // adds its own. If the ghoul leaves early, the second comes at 175 s.
        EXPECT_NEAR(rig.cryingClownArrives() - t0, cryingWait + extra, 0.021);
    }
}

TEST(BalloonClown, TakingTheBalloonStopsTheCountdownAndTheClownLeaves4Point2SecondsLater) {
    ClownRig rig;
    rig.nightFalls();
    rig.balloonClownArrives();
    // Six seconds take the test past the 5.5 s unlock, so the step and the key press that follow
    // find a working trigger.
    rig.h.run(6);
    rig.stepInto(rig.clown);
    rig.pressInteract();
    const double taken = rig.clock();
    // The value is kept and compared again a second later. `timerRunning` being false doesn't by
    // itself prove that the countdown has stopped changing.
    const float timerWhenTaken = rig.c1->timer;

    EXPECT_TRUE(rig.controller->haveBalloon);
    EXPECT_TRUE(rig.playerBalloon->activeSelf());
    EXPECT_FALSE(rig.handBalloon->activeSelf());
    EXPECT_FALSE(rig.c1->balloonOutline->activeSelf());
    EXPECT_FALSE(rig.c1->timerRunning);
    EXPECT_FALSE(rig.c1->atClownRange);
    EXPECT_FALSE(rig.clownBox->enabled());
    EXPECT_EQ(playsFrom("BalloonClown"), 1);
    EXPECT_TRUE(rig.musicBox->isInState("clownMusicBoxFade"));
    rig.h.run(1);
    EXPECT_FLOAT_EQ(rig.c1->timer, timerWhenTaken);
    EXPECT_TRUE(rig.clownAnim->isInState("exit"));

    rig.runUntil([&] { return !rig.clown->activeSelf(); }, 10);
    EXPECT_NEAR(rig.clock() - taken, 4.2, 0.021);
    EXPECT_FALSE(rig.controller->clownOnMap);
    EXPECT_EQ(rig.controllerAnim->speed, 1);
    // The fade begun at the take must be undone by the end of the leave, so that the music box is
    // ready for the next clown.
    EXPECT_TRUE(rig.musicBox->isInState("idle"));
    EXPECT_TRUE(rig.playerBalloon->activeSelf());
}

TEST(BalloonClown, TimeOutLeavesWithTheBalloonOnceAndItCannotBeTakenAnyMore) {
    ClownRig rig;
    // Of the 10 s, about 6.1 s have passed once the player is in range. That is after the unlock
    // and before the time-out, so the balloon could still have been taken a moment earlier.
    rig.c1->defaultTime = 10;
    rig.nightFalls();
    const double arrived = rig.balloonClownArrives();
    rig.h.run(6);
    rig.stepInto(rig.clown);
    ASSERT_TRUE(rig.c1->atClownRange);
    rig.runUntil([&] { return rig.c1->timer <= 0; }, 10);
    const double timeOut = rig.clock();
    // Two frames of tolerance are allowed, because the arrival and the time-out are each noticed
    // at the end of a frame.
    EXPECT_NEAR(timeOut - arrived, 10, 0.041);
    EXPECT_FALSE(rig.handBalloon->activeSelf());
    EXPECT_TRUE(rig.c1->leaveWithBalloonSound->activeSelf());
    EXPECT_FALSE(rig.clownBox->enabled());
    EXPECT_FALSE(rig.c1->balloonOutline->activeSelf());

    // The player hasn't moved and presses during the leave sequence, when the clown is still
    // visible. The balloon has already gone, so nothing may reach the player's hand.
    rig.pressInteract();
    EXPECT_FALSE(rig.controller->haveBalloon);
    EXPECT_FALSE(rig.playerBalloon->activeSelf());
    // The timer stays at or below zero in the frames after the time-out. Exactly one running
    // sequence shows that those frames didn't start the leave again.
    EXPECT_EQ(rig.c1->runningSequences(), 1u);

    rig.runUntil([&] { return !rig.clown->activeSelf(); }, 10);
    EXPECT_NEAR(rig.clock() - timeOut, 4.2, 0.021);
    EXPECT_FALSE(rig.controller->clownOnMap);
    EXPECT_FALSE(rig.c1->leaveWithBalloonSound->activeSelf());
}

// The balloon clown's leave starts once per time-out: a crying clown that
// arrives just after it has gone keeps `clownOnMap` and the frozen animation.
TEST(BalloonClown, ACryingClownArrivingJustAfterATimedOutBalloonClownKeepsClownOnMap) {
    double balloon = 0, crying = 0;
    {
        ClownRig plain(5);
        plain.nightFalls();
        balloon = plain.balloonClownArrives();
        crying = plain.cryingClownArrives();
    }

    ClownRig rig(5);
    // Time out so that its leave ends one second before the crying clown comes.
    rig.c1->defaultTime = static_cast<float>(crying - balloon - 4.2 - 1);
    rig.nightFalls();
    rig.balloonClownArrives();
    rig.runUntil([&] { return !rig.clown->activeSelf(); }, 200);
    EXPECT_FALSE(rig.controller->clownOnMap);
    rig.cryingClownArrives();
    EXPECT_TRUE(rig.controller->clownOnMap);
    // Five seconds are longer than the 4.2 s of a leave sequence. If a second one had been started
    // late, it would clear `clownOnMap` within this loop, under the feet of the clown now present.
    for (int i = 0; i < 5; ++i) {
        rig.h.run(1);
        EXPECT_TRUE(rig.controller->clownOnMap) << "second " << i + 1 << " after the crying clown came";
        EXPECT_EQ(rig.controllerAnim->speed, 0);
    }
}

TEST(CryingClown, HandingOverTheBalloonEndsTheWaitAndTheClownLeaves10SecondsLater) {
    ClownRig rig;
    // Both clowns get more patience than the test needs, so neither a time-out nor killer mode can
    // end a visit before the handover does.
    rig.c1->defaultTime = 300;
    rig.c2->defaultTime = 100;
    rig.nightFalls();
    rig.balloonClownArrives();
    rig.h.run(6);
    rig.stepInto(rig.clown);
    rig.pressInteract();
    ASSERT_TRUE(rig.controller->haveBalloon);
    rig.player->setPosition(farAway);
    rig.cryingClownArrives();
    // For its first 2 s the crying clown's trigger is off: F hands nothing over.
    rig.stepInto(rig.clownie);
    rig.pressInteract();
    EXPECT_TRUE(rig.controller->haveBalloon);
    EXPECT_FALSE(rig.c2->outline->activeSelf());
    // Together with the time spent stepping in and pressing, this goes past the 2 s unlock. The
    // outline and the needs sign must appear although the player was already standing there.
    rig.h.run(2);
    EXPECT_TRUE(rig.c2->outline->activeSelf());
    EXPECT_TRUE(rig.needs->getBool("popUp"));

    rig.pressInteract();
    const double handedOver = rig.clock();
    EXPECT_FALSE(rig.controller->haveBalloon);
    EXPECT_FALSE(rig.playerBalloon->activeSelf());
    EXPECT_TRUE(rig.c2->balloon->activeSelf());
    EXPECT_FALSE(rig.c2->outline->activeSelf());
    EXPECT_FALSE(rig.c2->timerRunning);
    EXPECT_FALSE(rig.clownieBox->enabled());
    EXPECT_EQ(playsFrom("CryingClown"), 1);
    EXPECT_TRUE(rig.musicBox->isInState("clownMusicBoxFade"));
    rig.h.run(1);
    EXPECT_TRUE(rig.clownieAnim->isInState("exit"));

    rig.runUntil([&] { return !rig.clownie->activeSelf(); }, 20);
    EXPECT_NEAR(rig.clock() - handedOver, 10, 0.021);
    EXPECT_FALSE(rig.controller->clownOnMap);
    EXPECT_EQ(rig.controllerAnim->speed, 1);
    // The handed-over balloon is hidden and the crying is switched back on, which returns the
    // clown to the state it was built in, ready for another night.
    EXPECT_FALSE(rig.c2->balloon->activeSelf());
    EXPECT_TRUE(rig.c2->clownieCry->activeSelf());
    EXPECT_TRUE(rig.musicBox->isInState("idle"));
}

TEST(CryingClown, InteractWithoutABalloonOrInKillerModeHandsNothingOver) {
    struct Case {
        const char* name;
        bool carrying;
        bool killer;
    };
    for (const Case& c : {Case{"no balloon", false, false}, Case{"killer mode with a balloon", true, true}}) {
        SCOPED_TRACE(c.name);
        ClownRig rig;
        // The flag and the visible balloon are set together by hand, which spares the test a whole
        // meeting with the balloon clown. Taking and handing over change them as a pair, so a test
        // shouldn't set just one.
        rig.controller->haveBalloon = c.carrying;
        rig.playerBalloon->setActive(c.carrying);
        // In the killer case patience ends at 2.5 s, after the unlock at 2 s. The player steps in
        // at about 2.6 s, well before the clown can catch anyone, which takes 3.4 s more. The
        // refusal therefore comes from killer mode alone.
        rig.c2->defaultTime = c.killer ? 2.5f : 100;
        rig.nightFalls();
        rig.balloonClownArrives();
        rig.cryingClownArrives();
        rig.h.run(2.1);
        if (c.killer) rig.h.run(0.5);
        rig.stepInto(rig.clownie);
        EXPECT_EQ(rig.c2->killerMode, c.killer);
        rig.pressInteract();
        EXPECT_EQ(rig.controller->haveBalloon, c.carrying);
        EXPECT_EQ(rig.playerBalloon->activeSelf(), c.carrying);
        EXPECT_FALSE(rig.c2->balloon->activeSelf());
        EXPECT_EQ(playsFrom("CryingClown"), 0);
    }
}

TEST(CryingClown, RunningOutOfPatienceStartsTheTantrumThenTheChaseThroughTheDoor) {
    ClownRig rig;
    rig.c2->defaultTime = 5;
    rig.nightFalls();
    rig.balloonClownArrives();
    const double arrived = rig.cryingClownArrives();
    // The map's version and obstacle count are noted before the tantrum. Comparing both later
    // shows that the map was really rebuilt without the door, not merely that the door object was
    // hidden.
    const uint64_t mapBefore = rig.surface->version();
    const size_t obstaclesBefore = rig.surface->obstacleCount();
    rig.runUntil([&] { return rig.c2->killerMode; }, 10);
    const double mad = rig.clock();
    EXPECT_GT(mad - arrived, 5 - 0.001);
    EXPECT_TRUE(rig.c2->clownieGetMad->activeSelf());
    EXPECT_FALSE(rig.needs->getBool("popUp"));
    rig.h.run(0.1);
    EXPECT_TRUE(rig.clownieAnim->isInState("killer"));

    rig.runUntil([&] { return !rig.c2->needsObj->activeSelf(); }, 5);
    EXPECT_NEAR(rig.clock() - mad, 1, 0.021);
    EXPECT_TRUE(rig.musicBox->isInState("clownMusicBoxFade"));
    // One second into the tantrum the clown can't kill yet and stands still. The player has the
    // remaining 2.4 s to get away.
    EXPECT_FALSE(rig.c2->canKill);
    EXPECT_EQ(rig.agent->speed, 0);

    rig.runUntil([&] { return rig.c2->canKill; }, 5);
    EXPECT_NEAR(rig.clock() - mad, 3.4, 0.021);
    EXPECT_EQ(rig.agent->speed, 10);
    EXPECT_TRUE(rig.runSound->clipPlaying());
    EXPECT_FALSE(rig.c2->clownieCry->activeSelf());
    EXPECT_FALSE(rig.door->activeSelf());
    EXPECT_GT(rig.surface->version(), mapBefore);
    EXPECT_LT(rig.surface->obstacleCount(), obstaclesBefore);
    // The solid body is off during the chase, while the trigger box must stay on, because touching
    // it is what counts as a catch.
    EXPECT_FALSE(rig.body->enabled());
    EXPECT_TRUE(rig.clownieBox->enabled());
    rig.h.run(0.2);
    EXPECT_TRUE(rig.agent->destination() == rig.player->position());
}

// Scene references left empty (a scene without a cabin door, say) are skipped, never a crash.
TEST(CryingClown, EmptyObjectReferencesAreSkippedWithOneLine) {
    ClownRig rig;
    // Each of these references is used at a different stage: the tantrum, the opening of the door
    // and the chase. A missing one may skip its own step but must not stop the sequence from
    // reaching `canKill`.
    rig.c2->cabinDoorCollider = nullptr;
    rig.c2->clownieGetMad = nullptr;
    rig.c2->player = nullptr;
    rig.c2->defaultTime = 1;
    rig.nightFalls();
    rig.balloonClownArrives();
    rig.cryingClownArrives();
    rig.runUntil([&] { return rig.c2->canKill; }, 10);
    // A further second of chase with no player to aim at exercises the code that runs every frame,
    // not just the sequence that led up to it.
    rig.h.run(1);
    EXPECT_TRUE(rig.c2->canKill);
    EXPECT_EQ(rig.agent->speed, 10);
    EXPECT_TRUE(rig.door->activeSelf());
}

TEST(CryingClown, TheChaseEndsWithTheCatchAndTheGameOverPanel) {
    struct Case {
        const char* name;
        bool carrying;
    };
    for (const Case& c : {Case{"without a balloon", false}, Case{"with a balloon", true}}) {
        SCOPED_TRACE(c.name);
        ClownRig rig;
        rig.controller->haveBalloon = c.carrying;
        rig.playerBalloon->setActive(c.carrying);
        // Three seconds of patience bring the chase on quickly. The player stays at the far
        // position throughout, so the clown has to cover the distance itself.
        rig.c2->defaultTime = 3;
        rig.nightFalls();
        rig.balloonClownArrives();
        rig.cryingClownArrives();
        rig.runUntil([&] { return rig.c2->canKill; }, 10);
        const double chase = rig.clock();
        EXPECT_FALSE(rig.pc->isDead);

        // The player stands still about 16 units away; at speed 10 the clown is on it in under 2 s.
        rig.runUntil([&] { return rig.pc->isDead; }, 5);
        const double caught = rig.clock();
        EXPECT_LT(caught - chase, 2);
        EXPECT_TRUE(rig.c2->atClownieRange);
        // The catch and the panel are separate steps: the player is dead at once, and the panel
        // follows 0.3 s later. The attack animation starts in between.
        EXPECT_FALSE(rig.gameOver->activeSelf());
        rig.h.run(0.1);
        EXPECT_TRUE(rig.clownieAnim->isInState("attack"));

        rig.runUntil([&] { return rig.gameOver->activeSelf(); }, 2);
        EXPECT_NEAR(rig.clock() - caught, 0.3, 0.021);
        EXPECT_FALSE(rig.runSound->isPlaying());
        EXPECT_FALSE(rig.playerBalloon->activeSelf());
        EXPECT_TRUE(rig.h.engine->input().pointerVisible);
        EXPECT_EQ(UISystem::selected(), rig.retry);
        EXPECT_TRUE(rig.c2->retryFocused);
        // Exactly one of the two attack objects is shown, chosen by whether the player was
        // carrying a balloon. The pop effect goes with the balloon variant.
        EXPECT_EQ(rig.c2->clownieAttackBalloon->activeSelf(), c.carrying);
        EXPECT_EQ(rig.c2->balloonPopFx->activeSelf(), c.carrying);
        EXPECT_EQ(rig.c2->clownieAttackNoBalloon->activeSelf(), !c.carrying);

        // Focus moved elsewhere stays there: the retry button is focused once.
        UISystem::clearSelection();
        // A second of further frames would expose code that selects the button again on each one.
        // `retryFocused` is the flag that records the focus as done.
        rig.h.run(1);
        EXPECT_EQ(UISystem::selected(), nullptr);
        EXPECT_TRUE(rig.pc->isDead);
    }
}

TEST(ClownNights, ASecondNightBringsBothClownsAgainWithFreshTimers) {
    ClownRig rig;
    // With 20 s of patience the balloon clown is gone well before the crying clown's earliest
    // arrival at 60 s, so this first night tests a time-out and a handover one after the other.
    rig.c1->defaultTime = 20;
    rig.c2->defaultTime = 30;
    rig.controller->haveBalloon = true;  // carried over from an earlier night
    rig.playerBalloon->setActive(true);
    rig.nightFalls();
    rig.balloonClownArrives();
    rig.runUntil([&] { return !rig.clown->activeSelf(); }, 30);
    rig.cryingClownArrives();
    rig.h.run(2.1);
    rig.stepInto(rig.clownie);
    rig.pressInteract();
    rig.player->setPosition(farAway);
    rig.runUntil([&] { return !rig.clownie->activeSelf(); }, 30);
    EXPECT_FALSE(rig.controller->clownOnMap);
    // The timer is left below zero from the first night. Without a reset at the next arrival, the
    // clown would time out as soon as it appeared.
    EXPECT_LT(rig.c1->timer, 0);

    // Dawn, the day, the next night: the cycle clears the call.
    rig.day->isNight = false;
    rig.controller->clownCalled = false;
    // Ten seconds of daylight with the call cleared must not bring a new one. The controller needs
    // night as well as a cleared `clownCalled`.
    rig.h.run(10);
    EXPECT_FALSE(rig.controller->clownCalled);
    rig.nightFalls();
    rig.balloonClownArrives();
    // The time-out hid this balloon on the first night, so seeing it here proves that the arrival
    // brought it back. Taking it below shows that the trigger unlocks again too.
    EXPECT_TRUE(rig.handBalloon->activeSelf());
    EXPECT_NEAR(rig.c1->timer, 20, 0.021);
    EXPECT_TRUE(rig.c1->timerRunning);
    rig.h.run(6);
    rig.stepInto(rig.clown);
    rig.pressInteract();
    EXPECT_TRUE(rig.controller->haveBalloon);
    rig.player->setPosition(farAway);
    rig.cryingClownArrives();
    EXPECT_NEAR(rig.c2->timer, 30, 0.021);
    EXPECT_TRUE(rig.c2->timerRunning);
    EXPECT_FALSE(rig.c2->balloon->activeSelf());
}

TEST(CarriedBalloon, SwaysAgainstTheWayThePlayerWalks) {
    struct Case {
        const char* name;
        Vec2 stick;
        bool movingLeft, movingRight;
    };
    const Case cases[] = {
        {"standing still", {0, 0}, false, false},
        {"walking right", {1, 0}, true, false},
        {"walking left", {-1, 0}, false, true},
        {"walking along the depth axis", {0, 1}, false, false},
        {"sideways at 0.2 units/s", {0.04f, 0}, false, false},
        {"sideways at 0.3 units/s", {0.06f, 0}, true, false},
    };
    // The small stick values correspond to a walking speed of 5 units/s, since 0.04 gives 0.2 and
    // 0.06 gives 0.3. The sway threshold therefore lies between those two speeds, and movement
    // along the depth axis doesn't count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClownRig rig;
        rig.playerBalloon->setActive(true);
        rig.h.input.stick(rig.h.now(), 0, c.stick, 1);
        rig.h.run(0.5);
        EXPECT_EQ(rig.balloonAnim->getBool("movingLeft"), c.movingLeft);
        EXPECT_EQ(rig.balloonAnim->getBool("movingRight"), c.movingRight);
    }
}

TEST(ClownProximitySound, PlaysOnceTheFirstTimeThePlayerComesNear) {
    ClownRig rig;
    GameObject* near = rig.h.engine->create("ClownLaugh");
    near->localPosition = {0, 0, -12};
    auto* sphere = near->addComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 2;
    soundOn(near);
    near->addComponent<clownSoundOnProximity>();
    // The player is 24 units away at first, far outside the radius of 2, so this half second shows
    // that the sound doesn't play merely because the object exists.
    rig.h.run(0.5);
    EXPECT_EQ(playsFrom("ClownLaugh"), 0);
    // Three full visits, each entering and leaving, must give a single play. The component
    // switches its own trigger off after the first, which is why the collider ends up disabled.
    for (int visit = 0; visit < 3; ++visit) {
        rig.player->setPosition({0, 0, -12});
        rig.h.run(0.5);
        rig.player->setPosition(farAway);
        rig.h.run(0.5);
    }
    EXPECT_EQ(playsFrom("ClownLaugh"), 1);
    EXPECT_FALSE(sphere->enabled());
}

}  // namespace
}  // namespace dusk::test
