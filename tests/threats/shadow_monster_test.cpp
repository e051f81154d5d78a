// The candle timer (candleMonster), the shadow monster (shadowMonsterController)
// and its slowing aura (slowDownPlayer).
#include <gtest/gtest.h>

#include "input/PointerModes.h"
#include "threats/MonsterRig.h"
#include "threats/candleMonster.h"
#include "threats/shadowMonsterController.h"
#include "threats/slowDownPlayer.h"

namespace dusk {
namespace {
using test::MonsterRig;

// Builds a small cabin scene by hand and steps the game clock through it to check the candle
// timer, the monster that it wakes and the aura that slows the player. Control runs in a ring: the
// timer puts candles out and activates the monster object, the monster hunts and sinks, and its
// reset sets the candles back to full. The tests steer this by writing public fields such as timer
// and timeWorking, then compare clock times with a small tolerance. The scripts share the player
// controller, the sound animator and the monster object, so the constructor has to wire the same
// instances into each user.
struct Cabin : ::testing::Test {
    MonsterRig rig;
    GameObject* cabin = nullptr;
    candleMonster* candles = nullptr;
    GameObject* flame[3] = {};
    GameObject* smoke[3] = {};
    GameObject* monsterObject = nullptr;
    shadowMonsterController* monster = nullptr;
    NavAgent* agent = nullptr;
    BoxCollider* monsterBox = nullptr;
    GameObject* bedShadow = nullptr;
    GameObject* circle = nullptr;
    Animator* look = nullptr;
    Animator* sounds = nullptr;
    GameObject* auraObject = nullptr;
    slowDownPlayer* aura = nullptr;
    const Vec3 bed{-6, 0, 9};

    // Objects are made and their references assigned between beginBatch and endBatch, so the
    // scripts are fully wired by the time the batch closes. The player is put outside last, which
    // makes a recovering timer the starting state of the tests.
    Cabin() {
        Engine& e = *rig.h.engine;
        e.beginBatch();
        cabin = e.create("Cabin");
        cabin->setPosition({-6, 0, 8});
        auto* volume = cabin->addComponent<BoxCollider>();
        volume->isTrigger = true;
        // With its centre on the cabin at x -6, z 8, this trigger spans x from -9 to -3 and z from
        // 5.5 to 10.5. The goInside point (-6, 7) lies within it and the goOutside point (10, -10)
        // well beyond it.
        volume->size = {6, 2, 5};
        volume->center = {0, 1, 0};
        rig.sound("unused");  // keeps the cabin's own source the first on its object
        auto* puff = cabin->addComponent<AudioSource>();
        puff->clip = AudioClip::placeholder();
        candles = cabin->addComponent<candleMonster>();
        for (int i = 0; i < 3; ++i) {
            GameObject* c = e.create("Candle" + std::to_string(i + 1), cabin);
            flame[i] = e.create("Flame", c);
            smoke[i] = e.create("Smoke", c);
            // Smoke starts hidden because lit() counts a candle as burning only with its flame
            // active and its smoke inactive.
            smoke[i]->setActive(false);
        }
        candles->candleLight1 = flame[0];
        candles->candleLight2 = flame[1];
        candles->candleLight3 = flame[2];
        candles->smokePart1 = smoke[0];
        candles->smokePart2 = smoke[1];
        candles->smokePart3 = smoke[2];
        bedShadow = e.create("ShadowBed", cabin);
        bedShadow->setActive(false);
        candles->shadowBed = bedShadow;
        candles->shadowBedAnim =
            rig.animator(bedShadow, test::controllerWith("testShadowBed", "", {"idle", "shadowMonsterOut"}));
        GameObject* soundObject = e.create("ShadowSounds");
        sounds = rig.animator(
            soundObject,
            test::controllerWith("testShadowSound", "", {"idle", "shadowMonsterSoundIn", "shadowMonsterSoundOut"}));
        candles->shadowSound = sounds;

        monsterObject = e.create("ShadowMonster");
        monsterObject->setPosition(bed);
        agent = monsterObject->addComponent<NavAgent>();
        // The sinking sets this speed to 0 and the reset must bring 2.5 back, so a test that
        // changes it by hand affects the rest of that monster's cycle.
        agent->speed = 2.5f;
        monsterBox = monsterObject->addComponent<BoxCollider>();
        monsterBox->isTrigger = true;
        monsterBox->size = {0.8f, 1.8f, 0.6f};
        // The catching box starts off. The monster switches it on when it begins to hunt, which
        // keeps a player beside the bed from being caught during the rising.
        monsterBox->setEnabled(false);
        auto* grab = monsterObject->addComponent<AudioSource>();
        grab->clip = AudioClip::placeholder();
        GameObject* lookObject = e.create("Look", monsterObject);
        lookObject->localScale = {0.18f, 0.18f, 0.18f};
        look = rig.animator(lookObject, test::controllerWith("testShadowMonster",
                                                             R"({"name": "attack", "type": "trigger"},
                                                                {"name": "hide", "type": "trigger"})",
                                                             {"shadowSpawn"}));
        circle = e.create("ShadowCircle", monsterObject);
        circle->setActive(false);
        monster = monsterObject->addComponent<shadowMonsterController>();
        monster->player = rig.player;
        monster->monster = lookObject;
        monster->runHide = true;
        monster->playerController = rig.pc;
        monster->candleMonster = candles;
        monster->shadowAnim = look;
        monster->circleShadow =
            rig.animator(circle, test::controllerWith("testCircle", "", {"idle", "circleShadowOut"}));
        monster->circleShadowObj = circle;
        // The same sound animator is given to the candles, which start the sound of the rising,
        // and to the monster, which starts the one for sinking.
        monster->shadowSound = sounds;
        monster->gameOverPanel = rig.gameOver;
        monster->retryFirstButton = rig.retry;
        candles->shadowMonster = monsterObject;
        candles->shadowMonsterAnim = look;

        auraObject = e.create("Aura", monsterObject);
        auto* sphere = auraObject->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        // The aura is a child of the monster, so this radius of 2 moves with it and goes inactive
        // with it.
        sphere->radius = 2;
        aura = auraObject->addComponent<slowDownPlayer>();
        aura->playerController = rig.pc;
        aura->shadowMonsterController = monster;
        aura->cd = 0.4f;
        // The monster has to start inactive, because activating it is how the candle timer signals
        // a rising.
        monsterObject->setActive(false);
        e.endBatch();
        rig.player->setPosition({10, 0, -10});
    }
    // Candles are numbered from 1 as in the script's field names, while the arrays start at 0. A
    // flame and smoke shown together count as not lit.
    bool lit(int candle) const { return flame[candle - 1]->activeSelf() && !smoke[candle - 1]->activeSelf(); }
    void goInside() { rig.player->setPosition({-6, 0, 7}); }
    void goOutside() { rig.player->setPosition({10, 0, -10}); }
};

TEST_F(Cabin, CandlesGoOutOneByOneInsideAndTheMonsterRisesAt64s) {
    goInside();
    // A short run lets the trigger notice the player. The timer may already be falling during this
    // 0.1 s, so the steps below leave more than that between their last "still lit" moment and the
    // threshold: 21.6 against 34/1.56 = 21.79.
    rig.run(0.1);
    ASSERT_TRUE(candles->insideHouse);
    const double in = rig.clock();
    struct Step {
        double at;
        bool c3, c2, c1, risen;
    };
    // The thresholds fall at 34/1.56, 67/1.56 and 100/1.56 s from full.
    for (const Step s : {Step{21.6, true, true, true, false}, Step{22.0, false, true, true, false},
                         Step{42.7, false, true, true, false}, Step{43.1, false, false, true, false},
                         Step{63.9, false, false, true, false}, Step{64.3, false, false, false, true}}) {
        // Running to an absolute moment rather than by a fixed length keeps frame rounding from
        // adding up over the six steps.
        rig.run(in + s.at - rig.clock());
        SCOPED_TRACE(s.at);
        EXPECT_EQ(lit(3), s.c3);
        EXPECT_EQ(lit(2), s.c2);
        EXPECT_EQ(lit(1), s.c1);
        EXPECT_EQ(monsterObject->activeSelf(), s.risen);
    }
    // At 1.56 per second the timer stands at about 100 - 64.3 * 1.56 = -0.3 by now, and the rising
    // took off another 55. The tolerance covers the 0.1 s before the clock was read.
    EXPECT_NEAR(candles->timer, -55.3, 0.4) << "the drop of 55 at the rising";
    EXPECT_TRUE(bedShadow->activeSelf());
    EXPECT_TRUE(candles->shadowBedAnim->isInState("shadowMonsterOut"));
    EXPECT_TRUE(look->isInState("shadowSpawn"));
    EXPECT_TRUE(sounds->isInState("shadowMonsterSoundIn"));
    EXPECT_EQ(MonsterRig::playsOf("Cabin"), 3) << "one going-out sound per candle";
}

TEST_F(Cabin, OutsideTheTimerRecoversAndRelightsCandlesThreeAndTwo) {
    // 30 is under the thresholds of candle 3 (66) and candle 2 (33) but above 0, so two candles go
    // out at once.
    candles->timer = 30;
    rig.run(0.1);
    EXPECT_FALSE(lit(2));
    EXPECT_FALSE(lit(3));
    EXPECT_TRUE(lit(1)) << "candle 1 goes out only in the rising window";
    // Setting the timer to 30 has already put candles out, so the count is kept as a baseline for
    // the check at the end.
    const int sounded = MonsterRig::playsOf("Cabin");
    rig.run(6);  // 0.6 per second
    // The 6.1 s include the first 0.1 s, giving 33.66: just past 33, where candle 2 relights, and
    // far from the 66 of candle 3.
    EXPECT_NEAR(candles->timer, 30 + 0.6 * 6.1, 0.05);
    EXPECT_TRUE(lit(2));
    EXPECT_FALSE(lit(3));
    candles->timer = 66.5f;
    rig.run(0.1);
    EXPECT_TRUE(lit(3));
    // Back inside, candle 3 goes out again with its sound again.
    goInside();
    // From about 66.56 the timer loses 0.6 * 1.56 = 0.94 and ends near 65.6, below the threshold
    // of 66.
    rig.run(0.6);
    EXPECT_FALSE(lit(3));
    EXPECT_EQ(MonsterRig::playsOf("Cabin"), sounded + 1);
}

TEST_F(Cabin, TheTimerStaysWithinItsBoundsAndStandsStillWhenNotWorking) {
    struct Case {
        float set;
        bool working;
        float expect;
    };
    // The first two cases start beyond the bounds of 100 and -60 and must be pulled back. The
    // other two start within them with the timer stopped, where even one frame's drift would show.
    for (const Case c :
         {Case{150, true, 100}, Case{-70, true, -60}, Case{-59.99f, false, -59.99f}, Case{50, false, 50}}) {
        SCOPED_TRACE(c.set);
        candles->timeWorking = c.working;
        candles->timer = c.set;
        rig.h.frames(1);
        // A working timer may also move by one frame's worth of recovery, hence the wider
        // tolerance. A stopped one has to keep its value.
        EXPECT_NEAR(candles->timer, c.expect, c.working ? 0.02 : 1e-6);
    }
}

TEST_F(Cabin, TheMonsterRisesOnlyInsideTheWindowJustBelowZero) {
    candles->timeWorking = false;
    struct Case {
        float timer;
        bool rises;
    };
    // The window includes both ends, 0 and -0.9, and the cases probe each end from both sides. It
    // needs some width because a falling timer moves in frame-sized steps and would rarely land on
    // exactly 0.
    for (const Case c : {Case{0.01f, false}, Case{0, true}, Case{-0.9f, true}, Case{-0.91f, false}}) {
        SCOPED_TRACE(c.timer);
        // The previous case may have raised the monster, so it is hidden again before the next
        // value is tried.
        monsterObject->setActive(false);
        candles->timer = c.timer;
        rig.h.frames(1);
        EXPECT_EQ(monsterObject->activeSelf(), c.rises);
        // The drop of 55 takes the timer out of the window at once, for example from -0.9 to
        // -55.9, so the next frame does not raise the monster again. The result also stays above
        // the lower bound of -60.
        EXPECT_NEAR(candles->timer, c.rises ? c.timer - 55 : c.timer, 1e-4);
    }
}

TEST_F(Cabin, TheMonsterHuntsAfter3p7sLivesFor30sThenResetsTheCandles) {
    candles->timeWorking = false;
    candles->timer = 0;
    // The way from the bed is about 76 units. Hunting from 3.7 s to 30 s at speed 2.5 covers at
    // most 26.3 * 2.5 = 65.75, so no catch can cut this cycle short.
    rig.player->setPosition({65, 0, -18});  // out of its reach all along
    rig.h.frames(1);
    ASSERT_TRUE(monsterObject->activeSelf());
    const double risen = rig.clock();
    rig.run(3.6);
    EXPECT_FALSE(monster->followPlayer) << "rising: it neither moves nor catches";
    EXPECT_FALSE(monsterBox->enabled());
    EXPECT_NEAR(monsterObject->position().x, bed.x, 1e-3);
    rig.runUntil([&] { return monster->followPlayer; }, 1);
    EXPECT_NEAR(rig.clock() - risen, 3.7, 0.03);
    EXPECT_TRUE(monsterBox->enabled());
    rig.run(1);
    EXPECT_GT(monsterObject->position().x, bed.x + 1) << "hunting the player";

    rig.runUntil([&] { return !monster->followPlayer; }, 30);
    EXPECT_NEAR(rig.clock() - risen, 30, 0.05) << "30 s from its first frame";
    EXPECT_TRUE(circle->activeSelf());
    EXPECT_TRUE(monster->circleShadow->isInState("circleShadowOut"));
    EXPECT_TRUE(sounds->isInState("shadowMonsterSoundOut"));
    EXPECT_TRUE(look->getTrigger("hide"));
    EXPECT_FALSE(monsterBox->enabled());
    EXPECT_FLOAT_EQ(agent->speed, 0);

    // Sinking takes 5 s after the 30 s of life, and the object stays active for that time so that
    // its animation and sound can play.
    rig.runUntil([&] { return !monsterObject->activeSelf(); }, 6);
    EXPECT_NEAR(rig.clock() - risen, 35, 0.05);
    EXPECT_NEAR(monsterObject->position().x, bed.x, 1e-3) << "back at the bed";
    EXPECT_NEAR(monsterObject->position().z, bed.z, 1e-3);
    EXPECT_FALSE(circle->activeSelf());
    EXPECT_TRUE(monster->runHide);
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    // The monster's reset asks for the relighting through restartCandle, and the candle script
    // needs a frame of its own to act on it and clear the flag. With timeWorking off the timer
    // then stays at exactly 100.
    rig.h.frames(1);
    EXPECT_TRUE(lit(1) && lit(2) && lit(3)) << "relit at full time";
    EXPECT_FALSE(candles->restartCandle);
    EXPECT_FLOAT_EQ(candles->timer, 100);
}

TEST_F(Cabin, TheCatchKillsGivesRetryFocusAndTheMonsterStillSinks) {
    // The pointer is hidden first so that finding it visible later proves that the catch sequence
    // brought it back.
    hidePointer(rig.h.engine->input());
    candles->timeWorking = false;
    candles->timer = 0;
    // This spot is about 3.2 units from the bed, so at speed 2.5 the catch is due a little over a
    // second after the 3.7 s rising, inside the 8 s limit.
    rig.player->setPosition({-3, 0, 8});
    rig.run(0.05);
    const double caught = rig.runUntil([&] { return rig.pc->isDead; }, 8);
    ASSERT_TRUE(rig.pc->isDead);
    EXPECT_TRUE(rig.gameOver->activeSelf());
    EXPECT_EQ(UISystem::selected(), rig.retry);
    EXPECT_TRUE(look->getTrigger("attack"));
    EXPECT_FALSE(monsterBox->enabled());
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_EQ(MonsterRig::playsOf("ShadowMonster"), 1);
    // Retry has the focus from the moment of the catch, but the pointer returns a second later,
    // together with the sinking circle.
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    rig.runUntil([&] { return circle->activeSelf(); }, 2);
    EXPECT_NEAR(rig.clock() - caught, 1, 0.03);
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    rig.run(5.1);
    EXPECT_FALSE(monsterObject->activeSelf()) << "reset 5 s after sinking";
    EXPECT_TRUE(rig.pc->isDead);
}

TEST_F(Cabin, TheAuraTakes0p4EverySecondFifthDownToTheFloorAtTheNinthLoss) {
    monsterObject->setActive(true);
    monster->runHide = false;
    agent->speed = 0;  // standing, so only the aura acts
    // Set by hand to skip the 3.7 s rising, since the aura slows the player only while the monster
    // is hunting.
    monster->followPlayer = true;
    rig.player->setPosition(bed + Vec3{1, 0, 0});
    std::vector<std::pair<double, float>> losses;
    float last = rig.pc->speed;
    // The predicate doubles as a recorder, run as the clock advances. It asks for ten losses
    // although nine are expected, so the run goes on to the full 6 s and a tenth would be caught.
    rig.runUntil(
        [&] {
            if (rig.pc->speed < last - 1e-4f) losses.push_back({rig.clock(), rig.pc->speed});
            last = rig.pc->speed;
            return losses.size() >= 10;
        },
        6);
    ASSERT_GE(losses.size(), 9u);
    for (size_t n = 0; n < 9; ++n) {
        SCOPED_TRACE(n + 1);
        // The eighth loss leaves 5 - 3.2 = 1.8. The ninth would give 1.4 and is held at the floor
        // of 1.5, so the last step is 0.3 instead of 0.4.
        EXPECT_NEAR(losses[n].second, std::max(1.5f, 5 - 0.4f * (n + 1)), 1e-4);
        EXPECT_NEAR(losses[n].first - losses[0].first, 0.4 * n, 0.03);
    }
    EXPECT_NEAR(losses[8].second, 1.5f, 1e-4) << "the floor, reached at the ninth loss";
    EXPECT_NEAR(losses[8].first - losses[0].first, 3.2, 0.03);
    EXPECT_EQ(losses.size(), 9u) << "nothing below the floor";
    EXPECT_TRUE(rig.pc->beingSlowedDown);

    // Stepping out while walking gives the speed back; the slowing lifts 2 s later.
    rig.player->setPosition({20, 0, -15});
    rig.run(0.1);
    EXPECT_FLOAT_EQ(rig.pc->speed, 5);
    EXPECT_TRUE(rig.pc->beingSlowedDown);
    // Speed and flag recover separately. This brings the time since leaving to 1.9 s, just short
    // of the 2 s release, and the next run takes it to 2.1 s.
    rig.run(1.8);
    EXPECT_TRUE(rig.pc->beingSlowedDown);
    rig.run(0.2);
    EXPECT_FALSE(rig.pc->beingSlowedDown);
}

TEST_F(Cabin, TheAuraOfAMonsterThatDoesNotHuntNeitherSlowsNorHolds) {
    monsterObject->setActive(true);
    monster->runHide = false;
    agent->speed = 0;
    monster->followPlayer = false;
    // The flag is set as if left over from an earlier slowing. The player stands within the radius
    // throughout, so the release must come from the monster not hunting rather than from walking
    // out.
    rig.pc->beingSlowedDown = true;
    rig.player->setPosition(bed + Vec3{1, 0, 0});
    rig.run(1.9);
    EXPECT_FLOAT_EQ(rig.pc->speed, 5);
    EXPECT_FALSE(aura->onRange);
    // The test ends 2.1 s after activation, before the 3.7 s at which a risen monster starts to
    // hunt by itself.
    rig.run(0.2);
    EXPECT_FALSE(rig.pc->beingSlowedDown) << "released 2 s after the monster stopped hunting";
}

TEST_F(Cabin, VanishingGivesTheWalkingSpeedBackAndAHiddenAuraForgetsThePlayer) {
    candles->timeWorking = false;
    candles->timer = 0;
    rig.run(0.05);
    monster->followPlayer = true;
    // A standing monster keeps the player in the aura without a catch, so the slowing is still in
    // force when the 30 s run out.
    agent->speed = 0;
    rig.player->setPosition(bed + Vec3{1.2f, 0, 0});
    rig.run(1);
    EXPECT_LT(rig.pc->speed, 5);
    EXPECT_TRUE(aura->onRange);
    rig.runUntil([&] { return !monster->followPlayer; }, 30);
    EXPECT_FLOAT_EQ(rig.pc->speed, 5) << "the vanish restores regularSpeed";
    rig.runUntil([&] { return !monsterObject->activeSelf(); }, 6);
    // The player has not moved, so stepping out cannot have cleared onRange. It has to be cleared
    // by the hiding, or the next rising would start with a player counted as in range wherever
    // they are.
    EXPECT_FALSE(aura->onRange);
}

}  // namespace
}  // namespace dusk
