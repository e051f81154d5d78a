// The player character through the headless loop: sprint and stamina, speed
// limits, facing and the walk flag, death handling and escape totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/prefs/Prefs.h"
#include "player/PlayerRig.h"

namespace dusk::test {
namespace {

TEST(PlayerSprint, FromFullLastsTheBarOverTwentyThenWaitsBeforeRecharging) {
    struct Case {
        float max, min, cooldown;
        double frame;
    };
    // The phases follow from the numbers. The first case sprints (100 - 0) / 20 = 5 s and refills
    // in 100 / 25 = 4 s, the second takes 2 s and 1 s. The last sprints for just 0.25 s, at the
    // longest frames, where an error of two frames would stand out.
    const Case table[] = {{100, 0, 25, 0.02}, {60, 20, 40, 0.02}, {80, 10, 30, 1.0 / 60}, {50, 45, 10, 1.0 / 30}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "max " << c.max << " min " << c.min << " frame " << c.frame);
        PlayerRig rig(c.frame);
        playerController& pc = *rig.pc;
        // Bar and maximum are set together before the first frame, so the run begins full and the
        // first press is accepted.
        pc.stamina = pc.maxStamina = c.max;
        pc.minStamina = c.min;
        pc.cooldownRun = c.cooldown;
        rig.h.input.press(0.1, Key::LeftShift);
        const double sprint = (c.max - c.min) / 20, refill = (c.max - c.min) / c.cooldown;
        // The moments of the four phase changes in game time, with -1 for "not seen yet". Each is
        // set once, and the guards below let a phase be recorded only after the one before it.
        double startedAt = -1, endedAt = -1, rechargeAt = -1, readyAt = -1;
        bool staminaHeldAtMin = true;
        rig.runWatching(0.2 + sprint + 1.2 + refill + 0.5, [&] {
            const double t = rig.clock();
            if (pc.isRunning && startedAt < 0) {
                startedAt = t;
                // The regular 5 times the run multiplier 1.64 gives 8.2.
                EXPECT_FLOAT_EQ(pc.speed, 5 * 1.64f);
                EXPECT_FLOAT_EQ(rig.anim->getFloat("playerWalk"), 1.24f);
                EXPECT_TRUE(rig.dust->isPlaying());
                EXPECT_FALSE(pc.canRun);
            }
            if (startedAt >= 0 && !pc.isRunning && endedAt < 0) {
                endedAt = t;
                EXPECT_FLOAT_EQ(pc.speed, 5);
                EXPECT_FLOAT_EQ(rig.anim->getFloat("playerWalk"), 0.9f);
                EXPECT_FALSE(rig.dust->isPlaying());
                EXPECT_EQ(rig.bar->color, pc.rechargingColor);
            }
            // The frame that ends the sprint reaches this test as well, so stamina is watched from
            // the very first frame of the wait. The small margin allows for float rounding.
            if (endedAt >= 0 && rechargeAt < 0) {
                if (pc.recharging)
                    rechargeAt = t;
                else
                    staminaHeldAtMin &= pc.stamina <= c.min + 1e-4f;
            }
            if (rechargeAt >= 0 && readyAt < 0 && pc.canRun) {
                readyAt = t;
                EXPECT_EQ(rig.bar->color, pc.fullColor);
                EXPECT_FALSE(pc.recharging);
            }
        });
        // One check is enough for all four: readyAt needs rechargeAt, which needs endedAt, which
        // needs startedAt.
        ASSERT_GE(readyAt, 0);
        // Changes are seen only at frame ends, so a phase can come out up to one frame longer or
        // shorter than the formula.
        const double tolerance = c.frame + 1e-6;
        EXPECT_NEAR(endedAt - startedAt, sprint, tolerance);
        EXPECT_NEAR(rechargeAt - endedAt, 1.2, tolerance);
        EXPECT_NEAR(readyAt - rechargeAt, refill, tolerance);
        EXPECT_TRUE(staminaHeldAtMin);
    }
}

// Counts sprint starts (rising edges of isRunning).
int countSprints(PlayerRig& rig, double seconds, std::vector<double>* startTimes = nullptr,
                 std::vector<double>* readyTimes = nullptr) {
    int sprints = 0;
    // A sprint already under way at the call counts as the first one, whereas a bar already full
    // is not noted as becoming ready. The previous values are updated last in the callback, after
    // both comparisons.
    bool was = false, wasReady = true;
    rig.runWatching(seconds, [&] {
        if (rig.pc->isRunning && !was) {
            ++sprints;
            if (startTimes) startTimes->push_back(rig.clock());
        }
        if (rig.pc->canRun && !wasReady && readyTimes) readyTimes->push_back(rig.clock());
        was = rig.pc->isRunning;
        wasReady = rig.pc->canRun;
    });
    return sprints;
}

TEST(PlayerSprint, HeldShiftNeedsANewPressWhileHeldEastRestartsOnAFullBar) {
    // Full bar 100 → 5 s sprint, 1.2 s wait, 4 s refill: ready again about 10.2 s after the start.
    {
        PlayerRig rig;
        // Held until 20.1 s, past the end of the watch, so there is no release and no second press
        // in the whole run.
        rig.h.input.hold(0.1, Key::LeftShift, 20);
        EXPECT_EQ(countSprints(rig, 20), 1);
        EXPECT_TRUE(rig.pc->canRun);
    }
    {
        PlayerRig rig;
        rig.h.input.gamepad(0, true);
        rig.h.input.holdPad(0.1, PadButton::East, 20);
        std::vector<double> starts, ready;
        // The second sprint starts near 10.3 s. Its own bar would be full again only around 20.5
        // s, after the watch has ended, so two is the exact count.
        EXPECT_EQ(countSprints(rig, 20, &starts, &ready), 2);
        ASSERT_EQ(starts.size(), 2u);
        ASSERT_GE(ready.size(), 1u);
        // The first frame after the bar is full again.
        EXPECT_NEAR(starts[1] - ready[0], 0.02, 1e-6);
    }
}

TEST(PlayerSprint, ReleasingTheRunInputMidSprintDoesNotEndIt) {
    struct Case {
        const char* name;
        bool pad;
        double heldFor;  // the press, then released
    };
    // Zero stands for a plain press, which takes a different input call below. The held times all
    // end long before the 5 s sprint does.
    const Case table[] = {{"Left Shift tapped", false, 0},
                          {"Left Shift held 0.5 s", false, 0.5},
                          {"east held 0.3 s", true, 0.3},
                          {"east held 1.5 s", true, 1.5}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        PlayerRig rig;
        rig.h.input.gamepad(0, true);
        if (c.pad)
            rig.h.input.holdPad(0.1, PadButton::East, c.heldFor);
        else if (c.heldFor > 0)
            rig.h.input.hold(0.1, Key::LeftShift, c.heldFor);
        else
            rig.h.input.press(0.1, Key::LeftShift);
        double startedAt = -1, endedAt = -1;
        // The sprint should run from about 0.1 to 5.1 s, so 6 s leaves room to see its end.
        rig.runWatching(6, [&] {
            if (rig.pc->isRunning && startedAt < 0) startedAt = rig.clock();
            if (startedAt >= 0 && !rig.pc->isRunning && endedAt < 0) endedAt = rig.clock();
        });
        ASSERT_GE(startedAt, 0);
        // The whole bar, 100 at 20 a second, whatever the input did after the start.
        EXPECT_NEAR(endedAt - startedAt, 5, 0.02 + 1e-6);
    }
}

TEST(PlayerStaminaBar, FillLagsTheStaminaByTwentyTimesThePreviousFrameTime) {
    struct Case {
        double frame;
        float stamina, maxStamina;
    };
    // At 0.1 s frames the factor would be 2: the blend stops at the target.
    const Case table[] = {{0.02, 40, 100}, {1.0 / 60, 75, 150}, {0.1, 10, 100}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        PlayerRig rig(c.frame);
        // A partly filled bar set by hand, with no sprint before it. Stamina has to stay at this
        // value, which keeps the target of the blend constant.
        rig.pc->stamina = c.stamina;
        rig.pc->maxStamina = c.maxStamina;
        rig.bar->fillAmount = 1;
        rig.h.frames(1);  // the first frame: the factor is still 0
        EXPECT_FLOAT_EQ(rig.bar->fillAmount, 1);
        const float target = c.stamina / c.maxStamina;
        // At 0.02 s the factor is 0.4. With the target 40 / 100 the fill goes 1, then 0.76, then
        // 0.616. At 0.1 s it is capped at 1 and the fill lands on the target in one step. Without
        // the cap it would overshoot and swing about the target.
        const float factor = std::min(1.0f, static_cast<float>(20 * c.frame));
        float expected = 1;
        for (int i = 0; i < 10; ++i) {
            rig.h.frames(1);
            expected += (target - expected) * factor;
            EXPECT_NEAR(rig.bar->fillAmount, expected, 1e-5) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(rig.pc->stamina, c.stamina);  // nothing drains or refills at rest
    }
}

TEST(PlayerSprint, APressOnAPartlyFilledBarDoesNothing) {
    PlayerRig rig;
    rig.h.input.press(0.1, Key::LeftShift);
    // The first sprint ends near 5.1 s, the wait near 6.3 s and the refill near 10.3 s. So 5.5 and
    // 6 fall in the wait and 6.5 to 9.5 in the refill.
    for (double t = 5.5; t < 10; t += 0.5) rig.h.input.press(t, Key::LeftShift);  // waiting and refilling
    rig.h.input.press(11, Key::LeftShift);                                        // full again
    std::vector<double> starts;
    // Two sprints, one from the first press and one from the press at 11 s. A press remembered
    // from the refill would start the second early, near 10.3 s.
    EXPECT_EQ(countSprints(rig, 12, &starts), 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[1], 11, 0.03);
}

TEST(PlayerSprint, NoSprintStartsWhilePausedHeldByAPanelOrSlowed) {
    struct Case {
        const char* name;
        void (*block)(PlayerRig&);
    };
    // Each block raises one flag directly, without going through the pause key or a panel, so that
    // every reason for refusal is tested by itself.
    const Case table[] = {
        {"paused", [](PlayerRig& r) { r.pause->isPaused = true; }},
        {"panel open", [](PlayerRig& r) { r.pc->pauseDelay = true; }},
        {"slowed", [](PlayerRig& r) { r.pc->beingSlowedDown = true; }},
    };
    for (const Case& c : table)
        for (bool pad : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (pad ? " gamepad" : " keyboard"));
            PlayerRig rig;
            rig.h.input.gamepad(0, true);
            rig.h.frames(1);
            c.block(rig);
            if (pad)
                rig.h.input.holdPad(0.1, PadButton::East, 0.5);
            else
                rig.h.input.press(0.1, Key::LeftShift);
            EXPECT_EQ(countSprints(rig, 1), 0);
            // A refused press must cost nothing: the bar stays ready and the speed stays at its
            // regular 5.
            EXPECT_TRUE(rig.pc->canRun);
            EXPECT_FLOAT_EQ(rig.pc->speed, 5);
        }
}

TEST(PlayerSprint, ThroughTheRealPauseAndTheBlockAfterResuming) {
    PlayerRig rig;
    rig.h.input.gamepad(0, true);
    rig.h.input.press(0.1, Key::Escape);  // pause
    // Pressed while time stands still. Were it remembered and acted on at the resume, the sprint
    // would begin before the 0.3 s lower bound below.
    rig.h.input.press(0.3, Key::LeftShift);
    rig.h.input.press(0.5, Key::Escape);  // resume
    // Pressed together with the resume and held for a second, so it is still down when the block
    // ends. A held east button is enough to start a sprint, with no fresh press.
    rig.h.input.holdPad(0.5, PadButton::East, 1);
    std::vector<double> starts;
    bool pausedSeen = false;
    double resumedAt = -1;
    rig.runWatching(1.5, [&] {
        pausedSeen |= rig.pause->isPaused;
        if (pausedSeen && !rig.pause->isPaused && resumedAt < 0) resumedAt = rig.clock();
        // Only the first start is recorded, so the size check below means that a sprint did begin,
        // not that there was just one.
        if (rig.pc->isRunning && starts.empty()) starts.push_back(rig.clock());
    });
    ASSERT_TRUE(pausedSeen);
    ASSERT_EQ(starts.size(), 1u);
    // Held from the resume on, the east button only starts a sprint 0.3 s of game time later.
    EXPECT_GE(starts[0] - resumedAt, 0.3 - 1e-6);
    // The upper bound allows one frame for the step that first sees the block gone.
    EXPECT_LE(starts[0] - resumedAt, 0.3 + 0.02 + 1e-6);
}

TEST(PlayerSpeed, StaysWithinOneAndAHalfAndTwenty) {
    struct Case {
        const char* name;
        float speed, regular;
        float multiplierRaise;  // the shop's upgrade adds to the multiplier
        float slowPerFrame;     // a slowing hazard's hits
        bool sprint;
        float want;
    };
    // Worked through: 19 * 1.64 = 31.16 and 12 * (1.64 + 0.38) = 24.24 are both cut to 20, while
    // 10 * (1.64 + 0.095) = 17.35 passes untouched. Slowing from 5 by 0.4 a frame reaches the
    // floor of 1.5 after nine hits.
    const Case table[] = {
        {"slowed below the floor", 1.6f, 5, 0, 0.4f, false, 1.5f},
        {"slowed a long time", 5, 5, 0, 0.4f, false, 1.5f},
        {"upgraded above the cap", 25, 25, 0, 0, false, 20},
        {"sprint above the cap", 19, 19, 0, 0, true, 20},
        {"upgraded multiplier above the cap", 12, 12, 0.019f * 20, 0, true, 20},
        {"sprint within limits", 10, 10, 0.019f * 5, 0, true, 10 * (1.64f + 0.019f * 5)},
        {"sprint under slowing", 2, 2, 0, 0.4f, true, 1.5f},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        PlayerRig rig;
        rig.h.frames(1);
        rig.pc->speed = c.speed;
        rig.pc->regularSpeed = c.regular;
        // Added to the multiplier rather than replacing it, so the expected values build on the
        // default 1.64.
        rig.pc->runSpeedMultiplier += c.multiplierRaise;
        if (c.sprint) rig.h.input.press(0.05, Key::LeftShift);
        bool inLimits = true;
        rig.runWatching(1, [&] {
            // The limits are read before the next hit is taken off. In the other order the check
            // would see values that the controller has not yet had a frame to clamp.
            inLimits &= rig.pc->speed >= 1.5f && rig.pc->speed <= 20;
            rig.pc->speed -= c.slowPerFrame;  // between frames, as a hazard's trigger would
        });
        rig.pc->speed += c.slowPerFrame;  // undo the last hit, not yet clamped
        EXPECT_TRUE(inLimits);
        // One second is much shorter than a full bar's 5 s, so a sprint that started must still be
        // running here, even at the floor speed.
        EXPECT_EQ(rig.pc->isRunning, c.sprint);
        EXPECT_NEAR(rig.pc->speed, c.want, 1e-4);
    }
}

TEST(PlayerMovement, MovesAtSpeedAndFacesByX) {
    PlayerRig rig;
    rig.h.frames(1);
    const Vec3 from = rig.player->position();
    rig.h.input.hold(0.02, Key::A, 1);
    rig.h.run(1.1);
    // The tolerance is a little over one frame of travel, 5 * 0.02 = 0.1, because the key may be
    // seen a frame early or late.
    EXPECT_NEAR(from.x - rig.player->position().x, 5.0f, 0.11f);  // speed 5 for ~1 s
    EXPECT_TRUE(rig.pc->isMovingLeft);
    // Facing left is the positive x scale and facing right mirrors it with a negative one. The
    // size of 0.192 stays the same on all axes.
    EXPECT_EQ(rig.sprite->localScale, (Vec3{0.192f, 0.192f, 0.192f}));

    // Straight up keeps the facing.
    rig.h.input.hold(rig.h.now(), Key::W, 0.5);
    rig.h.run(0.6);
    EXPECT_TRUE(rig.pc->isMovingLeft);
    EXPECT_EQ(rig.sprite->localScale, (Vec3{0.192f, 0.192f, 0.192f}));

    rig.h.input.hold(rig.h.now(), Key::D, 0.5);
    rig.h.run(0.6);
    EXPECT_FALSE(rig.pc->isMovingLeft);
    EXPECT_EQ(rig.sprite->localScale, (Vec3{-0.192f, 0.192f, 0.192f}));
}

TEST(PlayerMovement, TheWalkFlagFollowsActualDisplacementEvenWithoutControl) {
    PlayerRig rig;
    rig.h.frames(1);
    rig.pc->canMove = false;
    // The key stays down until about 5 s, beyond the end of the test, so the last step below can
    // move the player as soon as control returns.
    rig.h.input.hold(0.03, Key::D, 5);
    rig.h.frames(5);
    EXPECT_EQ(rig.player->position(), Vec3{});  // input ignored
    EXPECT_FALSE(rig.anim->getBool("isRun"));

    // A single jump between frames. The next frame sees a changed position and sets the flag, and
    // the one after it sees none and clears it.
    rig.player->setPosition({0, 0, 1});  // pushed by something else
    rig.h.frames(1);
    EXPECT_TRUE(rig.anim->getBool("isRun"));
    EXPECT_FALSE(rig.pc->isMovingLeft);  // facing only changes with control
    rig.h.frames(1);
    EXPECT_FALSE(rig.anim->getBool("isRun"));

    rig.pc->canMove = true;
    rig.h.frames(1);
    EXPECT_TRUE(rig.anim->getBool("isRun"));
}

TEST(PlayerDeath, ShowsEarningsAndTimeAndStopsTheClock) {
    PlayerRig rig;
    rig.h.frames(1);
    rig.pc->timeIsRunning = true;
    // One hour, two minutes and 5.9 seconds. The fraction is cut off, not rounded, in the text.
    rig.pc->timeAlive = 3725.9f;
    rig.money->count = 150;
    rig.money->totalMoney = 350;
    // Set between frames with the clock running. The time must still read 3725.9 afterwards, so
    // even the frame that notices the death may not add to it.
    rig.pc->isDead = true;
    rig.h.frames(1);
    EXPECT_EQ(rig.moneyText->text, "500");
    EXPECT_EQ(rig.timeText->text, "01:02:05");
    // A purchase moves money from hand to spent: earnings stay.
    rig.money->count -= 100;
    rig.money->totalMoney += 100;
    rig.h.run(2);
    EXPECT_EQ(rig.moneyText->text, "500");
    EXPECT_FLOAT_EQ(rig.pc->timeAlive, 3725.9f);
    EXPECT_EQ(rig.timeText->text, "01:02:05");
}

TEST(PlayerDeath, ControlGoesAndTheCameraShakesOnlyFromPointFourToPointFive) {
    PlayerRig rig;  // frames of 0.02 s
    // A shake shorter than two frames: the camera shakes after a frame only if an impulse came in it.
    rig.impulse->duration = 0.03f;
    // Held until 3 s, past the 2.5 s that the test runs, so any movement after control is lost
    // would show in the x position.
    rig.h.input.hold(0, Key::D, 3);
    rig.h.run(0.5);
    rig.pc->isDead = true;
    // The flag is raised between frames, so times are counted from the end of the next frame, 0.02
    // s ahead of the present clock.
    const double diedAt = rig.clock() + 0.02;  // the next frame's step sees it
    std::vector<double> shakes;
    bool moveAfterLoss = false, triggerEarly = false;
    double controlLostAt = -1;
    Vec3 last = rig.player->position();
    rig.runWatching(2, [&] {
        const double since = rig.clock() - diedAt;
        if (rig.camera->shaking()) shakes.push_back(since);
        if (!rig.pc->canMove && controlLostAt < 0) controlLostAt = since;
        // The frame in which control is lost is left out, since the player may still have moved in
        // it. Positions are compared with the previous frame's, so last has to be updated at the
        // end.
        if (controlLostAt >= 0 && rig.player->position().x != last.x && since > controlLostAt) moveAfterLoss = true;
        // The limit lies just under 0.4 s, so rounding cannot make a trigger fired on time look
        // early.
        if (since < 0.39 && rig.anim->getTrigger("dead")) triggerEarly = true;
        last = rig.player->position();
    });
    ASSERT_FALSE(shakes.empty());
    EXPECT_NEAR(shakes.front(), 0.4, 1e-6);
    // The last shake and the stop are both due at 0.5 s; either may come first.
    EXPECT_NEAR(shakes.back(), 0.5, 0.02 + 1e-6);
    // At 0.02 s a frame the window holds 0.40, 0.42, 0.44, 0.46 and 0.48. The sixth, at 0.50,
    // depends on whether the stop comes first.
    EXPECT_GE(shakes.size(), 5u);  // every frame of the window
    EXPECT_LE(shakes.size(), 6u);
    EXPECT_TRUE(rig.pc->shakeDone);
    EXPECT_NEAR(controlLostAt, 0.4, 1e-6);
    EXPECT_FALSE(moveAfterLoss);
    EXPECT_FALSE(triggerEarly);
    // "dead" keeps being fired while dead.
    rig.anim->resetTrigger("dead");
    rig.h.frames(1);
    EXPECT_TRUE(rig.anim->getTrigger("dead"));
}

TEST(PlayerTime, SurvivedTimeFormat) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 59.99 and 3599.5 would roll over to the next minute or hour if seconds were rounded. Hours
    // are not wrapped at a day and may take three digits, and a negative time reads as zero.
    const Case table[] = {{0, "00:00:00"},       {59.99f, "00:00:59"},  {60, "00:01:00"},
                          {3599.5f, "00:59:59"}, {3600, "01:00:00"},    {3725.9f, "01:02:05"},
                          {36000, "10:00:00"},   {360000, "100:00:00"}, {-3, "00:00:00"}};
    for (const Case& c : table) EXPECT_EQ(playerController::formatSurvivedTime(c.seconds), c.text) << c.seconds;
}

TEST(PlayerTime, TheClockRunsOnlyOnceStartedAndNotWhilePaused) {
    PlayerRig rig;
    rig.h.run(1);
    EXPECT_EQ(rig.pc->timeAlive, 0);
    rig.pc->timeIsRunning = true;
    rig.h.run(2);
    EXPECT_NEAR(rig.pc->timeAlive, 2, 1e-3);
    // Due at the present moment, so one more frame of 0.02 s is counted before the pause takes
    // hold. That gives the 2.02 below, and the rest of the 3 s adds nothing.
    rig.h.input.press(rig.h.now(), Key::Escape);
    rig.h.run(3);
    EXPECT_TRUE(rig.pause->isPaused);
    EXPECT_NEAR(rig.pc->timeAlive, 2.02, 1e-3);
}

TEST(PlayerSurvived, StoresEarningsAndTimeAndKeepsTheClock) {
    // The order of these three matters. The engine is given a pointer to prefs, so the rig is
    // declared last and destroyed first, then the store, then its folder.
    TempDir dir;
    Prefs prefs(dir.path() / "prefs");
    PlayerRig rig;
    rig.h.engine->prefs = &prefs;
    rig.h.frames(1);
    rig.money->count = 42;
    rig.money->totalMoney = 1208;
    rig.pc->timeAlive = 61.5f;
    rig.pc->timeIsRunning = true;
    // Called directly, with no frame after it, so the stored strings and the text have to be
    // complete when it returns.
    rig.pc->playerSurvived();
    EXPECT_EQ(prefs.getString("totalMoney"), "1250");
    EXPECT_EQ(prefs.getString("totalTime"), "00:01:01");
    // The first store is still open here. The values can be read only if they reached the disk
    // during the call, not when the store is destroyed.
    Prefs afterACrash(dir.path() / "prefs");  // what a fresh start reads from disk
    EXPECT_EQ(afterACrash.getString("totalMoney"), "1250");
    EXPECT_EQ(afterACrash.getString("totalTime"), "00:01:01");
    EXPECT_EQ(rig.moneyText->text, "1250");
    rig.h.run(1);
    // 61.5 plus one second: surviving leaves the clock running, unlike death.
    EXPECT_NEAR(rig.pc->timeAlive, 62.5, 1e-3);
    EXPECT_FALSE(rig.pc->isDead);
}

TEST(PlayerSurvived, WithoutAStoreOnlyTheTextsChange) {
    PlayerRig rig;
    rig.h.frames(1);
    rig.money->count = 7;
    // No store was assigned to the engine, so the call has to skip saving and still fill in both
    // texts.
    rig.pc->playerSurvived();
    EXPECT_EQ(rig.moneyText->text, "7");
    EXPECT_EQ(rig.timeText->text, "00:00:00");
}

TEST(PlayerPanels, PauseCooldownClearsTheDelayAfterPointThreeSeconds) {
    PlayerRig rig;
    rig.h.frames(1);
    rig.pc->pauseDelay = true;
    rig.pc->pauseCD();
    // The two runs bracket the delay: 0.28 s is still inside the 0.3 s and 0.32 s is past it.
    rig.h.run(0.28);
    EXPECT_TRUE(rig.pc->pauseDelay);
    rig.h.run(0.04);
    EXPECT_FALSE(rig.pc->pauseDelay);
}

// A panel that runs the player's cool-down among its own sequences, as the recycler does on closing.
class cooldownOwner : public Behaviour {
public:
    Ref<playerController> player;
    // The sequence comes from the player but runs on this behaviour, so it is this panel that
    // holds it while it waits and the player's flag that it clears at the end.
    void closePanel() { startSequence(player->pauseCooldown()); }
};

TEST(PlayerPanels, TheCooldownStartedByAnotherPanelClearsTheDelayInGameTime) {
    for (bool pausedMeanwhile : {false, true}) {
        SCOPED_TRACE(pausedMeanwhile ? "paused during the wait" : "running");
        PlayerRig rig;
        auto* panel = rig.h.engine->create("RecyclerPanel")->addComponent<cooldownOwner>();
        panel->player = rig.pc;
        rig.h.frames(1);
        rig.pc->pauseDelay = true;
        panel->closePanel();
        // Confirms who holds the sequence before the timing is checked: one on the panel, none on
        // the player.
        EXPECT_EQ(panel->runningSequences(), 1u);
        EXPECT_EQ(rig.pc->runningSequences(), 0u);
        rig.h.run(0.1);
        if (pausedMeanwhile) {
            rig.h.engine->time().setTimeScale(0);
            // A full second of harness time without game time. A wait measured in real time would
            // have cleared the flag here.
            rig.h.run(1);
            EXPECT_TRUE(rig.pc->pauseDelay);
            rig.h.engine->time().setTimeScale(1);
        }
        // In both cases the game time is now 0.1 + 0.18 = 0.28 s, so the flag must still be up.
        // The next 0.04 s passes the 0.3 s mark.
        rig.h.run(0.18);
        EXPECT_TRUE(rig.pc->pauseDelay);
        rig.h.run(0.04);
        EXPECT_FALSE(rig.pc->pauseDelay);
    }
}

}  // namespace
}  // namespace dusk::test
