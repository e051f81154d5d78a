// The harmless scares: the zones' chance rolls, countdowns and cool-downs,
// the scare itself with the camera cut and the zone's self-destruction; the
// door that bangs for the ghoul; the crow's flight and voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/FollowCamera.h"
#include "support/Harness.h"
#include "threats/crowFlying.h"
#include "threats/doorSmash.h"
#include "threats/randomTimeScreamer.h"
#include "world/lightCycle.h"

namespace dusk::test {
namespace {

// failedRolls compares whole log lines with this text, so it must match what the zones log on a
// failed roll character for character.
constexpr const char* failedRoll = "no ha habido suerte";
constexpr Vec3 outside{0, 0, 20};
constexpr Vec3 zoneAt{0, 0, 0};

// Counts every matching line in the log. The tests compare the result with absolute numbers, so
// they rely on the log being empty when a rig is set up.
int failedRolls() {
    int n = 0;
    for (const auto& line : LogSink::lines())
        if (line == failedRoll) ++n;
    return n;
}

// Counts the recorded plays whose source is exactly this path, such as "Zone1" for the first zone
// a rig adds.
int playsFrom(const std::string& sourcePath) {
    int n = 0;
    for (const auto& r : AudioSystem::played())
        if (r.source == sourcePath) ++n;
    return n;
}

// The player, a follow camera on it, the day cycle's flag and one zone with its apparition and camera target.
struct ScareRig {
    // The fixed seed makes the chance rolls the same on every run, so a test that passes keeps
    // passing until the order or number of draws changes.
    explicit ScareRig(uint64_t seed = 3) {
        Engine& e = *h.engine;
        e.random().setSeed(seed);
        player = e.create("Player");
        player->tag = "Player";
        player->localPosition = outside;
        player->addComponent<CharacterMover>()->radius = 0.3f;
        camera = e.create("Camera")->addComponent<FollowCamera>();
        camera->follow = player;
        day = e.create("DayNight")->addComponent<lightCycle>();
    }

    // Adds a zone at the origin, ready to fire, with a 3 s camera hold and a 20 s lifetime that a
    // test may change afterwards. The rig's zone, apparition and target point to the latest one
    // only, so a test with several zones must save them after each call. Names count up from
    // Zone1, which playsFrom depends on.
    template <class Zone>
    Zone* addZone(float timer, int probability, bool byDay, bool byNight) {
        Engine& e = *h.engine;
        e.beginBatch();
        zone = e.create("Zone" + std::to_string(++zones));
        zone->localPosition = zoneAt;
        auto* box = zone->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 2, 4};
        auto* source = zone->addComponent<AudioSource>();
        source->clip = AudioClip::placeholder();
        apparition = e.create("Apparition", zone);
        // The apparition starts switched off, so its activeSelf later tells whether the scare has
        // fired.
        apparition->setActive(false);
        target = e.create("LookHere", zone);
        Zone* z = zone->addComponent<Zone>();
        z->lightCycle = day;
        z->dayScreamer = byDay;
        z->nightScreamer = byNight;
        z->timer = timer;
        z->probability = probability;
        z->source = source;
        z->animator = apparition;
        z->virtualCamera = camera;
        z->newFollowObj = target;
        z->timeToRecoverCam = 3;
        z->timeToDestroyThis = 20;
        e.endBatch();
        return z;
    }
    // Moves the player and then runs 0.1 s so that physics notices the overlap. Countdowns go on
    // during that time, which is why checks on a fresh timer allow an error of 0.1.
    void enter() {
        player->setPosition(zoneAt);
        h.run(0.1);
    }
    void leave() {
        player->setPosition(outside);
        h.run(0.1);
    }
    double clock() const { return h.engine->time().time(); }

    Harness h{0.02};
    GameObject* player = nullptr;
    FollowCamera* camera = nullptr;
    lightCycle* day = nullptr;
    GameObject* zone = nullptr;
    GameObject* apparition = nullptr;
    GameObject* target = nullptr;
    int zones = 0;
};

// A roll succeeds when a whole number from 0 to 100 is at most `probability`: chance (p + 1) / 101.
TEST(ScareRolls, SucceedWithChancePPlusOneOver101) {
    struct Case {
        int probability;
        double expected;
    };
    // The ends matter most: -1 can never succeed because the lowest roll is 0, while 100 and
    // anything above it always do.
    const Case cases[] = {{-1, 0},           {0, 1.0 / 101}, {25, 26.0 / 101}, {50, 51.0 / 101},
                          {99, 100.0 / 101}, {100, 1},       {150, 1}};
    constexpr int zones = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        ScareRig rig(11);
        std::vector<GameObject*> apparitions;
        for (int i = 0; i < zones; ++i) {
            // With the timer at 0 each zone rolls in the first frame, even though the player is
            // still outside. One frame therefore gives 3000 independent rolls.
            rig.addZone<randomTimeScreamer>(0, c.probability, true, true);
            apparitions.push_back(rig.apparition);
        }
        rig.h.frames(1);
        int fired = 0;
        for (auto* a : apparitions) fired += a->activeSelf() ? 1 : 0;
        // A zone either fires or logs a failure. The sum shows that each rolled once, neither
        // skipped nor doubled.
        EXPECT_EQ(fired + failedRolls(), zones);
        // Within four standard deviations of the binomial count.
        const double sd = std::sqrt(zones * c.expected * (1 - c.expected));
        // For probability 25 the expected count is about 772 and the deviation about 24, so 676 to
        // 868 pass. For chances 0 and 1 the deviation is 0 and the remaining 0.5 demands the exact
        // count.
        EXPECT_NEAR(fired, zones * c.expected, 4 * sd + 0.5);
    }
}

TEST(RandomTimeScreamer, CountsDownOnlyInsideAndAtTheTimeOfDayItsFlagsAllow) {
    struct Case {
        const char* name;
        bool byDay, byNight, night, inside;
        bool countsDown;
    };
    const Case cases[] = {
        {"day zone by day, inside", true, false, false, true, true},
        {"day zone at night, inside", true, false, true, true, false},
        {"night zone at night, inside", false, true, true, true, true},
        {"night zone by day, inside", false, true, false, true, false},
        {"both, at night, inside", true, true, true, true, true},
        {"both, by day, outside", true, true, false, false, false},
        {"neither, inside", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScareRig rig;
        rig.day->isNight = c.night;
        // A timer of 30 s can't run out within the 2 s measured, so no roll resets it and the
        // difference is pure countdown.
        auto* z = rig.addZone<randomTimeScreamer>(30, 100, c.byDay, c.byNight);
        if (c.inside) rig.enter();
        EXPECT_EQ(z->insideColl, c.inside);
        // Read after enter, so the time spent stepping in isn't counted among the 2 s.
        const float before = z->timer;
        rig.h.run(2);
        if (c.countsDown)
            EXPECT_NEAR(before - z->timer, 2, 0.001);
        else
            EXPECT_EQ(z->timer, before);
        // initialTimer must keep the starting value while timer runs down, since a failed roll
        // restarts from it.
        EXPECT_FLOAT_EQ(z->initialTimer, 30);
    }
}

TEST(RandomTimeScreamer, LeavingFreezesTheCountdownAndAFailedRollRestartsIt) {
    ScareRig rig;
    // A probability of -1 makes every roll fail, so the test can watch the restart without a scare
    // getting in the way.
    auto* z = rig.addZone<randomTimeScreamer>(3, -1, true, false);
    rig.enter();
    rig.h.run(1);
    rig.leave();
    const float frozen = z->timer;
    rig.h.run(5);
    EXPECT_EQ(z->timer, frozen);
    rig.enter();
    // About 1.1 s inside before and 2.6 s now make 3.7 s, so the 3 s countdown ends once. The
    // restarted timer then stands near 2.3, which the check for more than 2 accepts.
    rig.h.run(2.5);
    EXPECT_EQ(failedRolls(), 1);
    EXPECT_GT(z->timer, 2);  // from initialTimer again
    EXPECT_FALSE(rig.apparition->activeSelf());
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
}

TEST(RandomTimeScreamer, AScareCutsTheCameraRepeatsEvery8SecondsInsideAndTheZoneGoes) {
    ScareRig rig;
    auto* z = rig.addZone<randomTimeScreamer>(2, 100, true, false);
    // The Ref turns false once the zone is destroyed; the raw pointer in the rig would not show
    // that.
    Ref<GameObject> zone = rig.zone;
    rig.enter();
    while (!rig.apparition->activeSelf() && rig.clock() < 5) rig.h.frames(1);
    const double first = rig.clock();
    // 0.041 allows two steps of 0.02 s plus rounding.
    EXPECT_NEAR(first, 2, 0.041);  // two seconds inside, counted from the first step in
    EXPECT_EQ(rig.camera->follow.get(), rig.target);
    EXPECT_EQ(playsFrom("Zone1"), 1);
    // After a scare the timer goes to 8, not back to the zone's own 2 s, which only a failed roll
    // restores.
    EXPECT_NEAR(z->timer, 8, 0.1);

    rig.h.run(3);  // timeToRecoverCam
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
    rig.h.run(3);
    EXPECT_EQ(playsFrom("Zone1"), 1);
    rig.h.run(2.05);  // 8 s after the first scare
    EXPECT_EQ(playsFrom("Zone1"), 2);
    EXPECT_EQ(rig.camera->follow.get(), rig.target);
    EXPECT_EQ(failedRolls(), 0);

    // 20 s after the first scare the zone is gone and the camera is back on the player.
    while (zone && rig.clock() < first + 25) rig.h.frames(1);
    EXPECT_FALSE(zone);
    // The further scares at about 8 s and 16 s don't put off the zone's end: its 20 s run from the
    // first one.
    EXPECT_NEAR(rig.clock() - first, 20, 0.041);
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
}

TEST(RandomTimeScreamer, ALaterScareHoldsTheCameraForItsOwnFullTime) {
    ScareRig rig;
    auto* z = rig.addZone<randomTimeScreamer>(1, 100, true, false);
    // A hold of 10 s is longer than the 8 s between scares, so the holds overlap. Scares come at
    // about 1, 9 and 17 s. The first hold would end at 11 s and the second at 19 s, and neither
    // may release the camera while a later scare still holds it. The longer lifetime keeps the
    // zone alive throughout.
    z->timeToRecoverCam = 10;
    z->timeToDestroyThis = 40;
    rig.enter();
    rig.h.run(1.1);
    rig.h.run(8);  // the second scare
    EXPECT_EQ(playsFrom("Zone1"), 2);
    rig.h.run(4);  // past the first scare's hold
    EXPECT_EQ(rig.camera->follow.get(), rig.target);
    rig.h.run(6.1);
    EXPECT_EQ(playsFrom("Zone1"), 3);  // a third keeps it once more
    EXPECT_EQ(rig.camera->follow.get(), rig.target);
    // Leaving stops the countdown before a fourth scare at about 25 s, so the third hold runs out
    // near 27 s and the camera returns.
    rig.leave();
    rig.h.run(10.1);
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
}

TEST(RandomTimeScreamer, APausedGameNeitherCountsDownNorReturnsTheCamera) {
    ScareRig rig;
    auto* z = rig.addZone<randomTimeScreamer>(1, 100, true, false);
    rig.enter();
    rig.h.run(1);
    ASSERT_EQ(rig.camera->follow.get(), rig.target);
    rig.h.engine->time().setTimeScale(0);
    const float timer = z->timer;
    // With a time scale of 0 these 10 s of frames add no game time, although they are well past
    // the 3 s hold.
    rig.h.run(10);
    EXPECT_EQ(z->timer, timer);
    EXPECT_EQ(rig.camera->follow.get(), rig.target);
    rig.h.engine->time().setTimeScale(1);
    // About 0.1 s of the hold passed before the pause, so 3.1 s more is enough to finish it.
    rig.h.run(3.1);
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
}

TEST(ScreamerAtEnter, RollsOnlyOnEnteringOnceTheCoolDownHasRunOut) {
    ScareRig rig;
    // Each roll is bound to fail and so leaves one log line, which makes the rolls countable. A
    // raise of 0 keeps the chance at -1 from one try to the next.
    auto* z = rig.addZone<screamerPercentageAtEnter>(5, -1, true, true);
    z->probAumentPerTry = 0;
    rig.enter();  // still cooling down
    EXPECT_EQ(failedRolls(), 0);
    rig.h.run(10);  // staying inside never rolls
    EXPECT_EQ(failedRolls(), 0);
    rig.leave();
    // The cool-down of 5 s ran out during the stay inside, yet it took a new entry to roll.
    rig.enter();
    EXPECT_EQ(failedRolls(), 1);
    EXPECT_NEAR(z->timer, 5, 0.1);
    rig.leave();
    rig.enter();  // within the fresh cool-down
    EXPECT_EQ(failedRolls(), 1);
}

TEST(ScreamerAtEnter, OnlyFailedDaytimeRollsRaiseTheChance) {
    struct Case {
        const char* name;
        bool night;
        int probabilityAfterThreeFailures;
    };
    // Negative chances never fire, so all three rolls fail.
    for (const Case& c : {Case{"by day", false, -50 + 3 * 7}, Case{"at night", true, -50}}) {
        SCOPED_TRACE(c.name);
        ScareRig rig;
        rig.day->isNight = c.night;
        auto* z = rig.addZone<screamerPercentageAtEnter>(0, -50, true, true);
        z->probAumentPerTry = 7;
        for (int i = 0; i < 3; ++i) {
            z->timer = -1;  // past the cool-down
            rig.enter();
            rig.leave();
        }
        EXPECT_EQ(failedRolls(), 3);
        EXPECT_EQ(z->probability, c.probabilityAfterThreeFailures);
        EXPECT_FALSE(rig.apparition->activeSelf());
    }
}

TEST(ScreamerAtEnter, TheCountdownStaysWithinMinusOneAnd600) {
    ScareRig rig;
    auto* z = rig.addZone<screamerPercentageAtEnter>(1000, 50, true, true);
    EXPECT_FLOAT_EQ(z->timerMin, -1);
    EXPECT_FLOAT_EQ(z->timerMax, 600);
    rig.h.frames(1);
    EXPECT_LE(z->timer, 600);
    // The timer is cut to 600 in the first frame, but initialTimer keeps the 1000 it was given.
    EXPECT_FLOAT_EQ(z->initialTimer, 1000);
    z->timer = 0.5f;
    rig.h.run(5);
    // Without the lower limit, 0.5 less 5 s would give -4.5. The player is outside all this time,
    // so this countdown, unlike randomTimeScreamer's, runs without them.
    EXPECT_FLOAT_EQ(z->timer, -1);
}

TEST(ScreamerAtEnter, AScareOnEnteringRestartsTheCoolDownAndTheZoneGoesLater) {
    ScareRig rig;
    auto* z = rig.addZone<screamerPercentageAtEnter>(4, 100, false, true);
    rig.day->isNight = true;
    Ref<GameObject> zone = rig.zone;
    // The cool-down has to end while the player is still outside, because the roll comes only on
    // entering.
    rig.h.run(4.1);
    rig.enter();
    EXPECT_TRUE(rig.apparition->activeSelf());
    EXPECT_EQ(rig.camera->follow.get(), rig.target);
    EXPECT_NEAR(z->timer, 4, 0.1);
    rig.h.run(3);
    EXPECT_EQ(rig.camera->follow.get(), rig.player);
    // With the 3 s before it and the 0.1 s of entering, this passes the zone's 20 s lifetime.
    rig.h.run(17);
    EXPECT_FALSE(zone);
}

// The ghoul walks as a body; a kinematic capsule stands in for it.
struct DoorRig {
    // Sets up the door's trigger box at the origin and the walker 10 units away, clear of it. The
    // walker gets no tag here: each test sets one before the first passBy, since the tag decides
    // whether the door reacts.
    DoorRig() {
        Engine& e = *h.engine;
        door = e.create("ShedDoor");
        auto* box = door->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
        door->addComponent<AudioSource>()->clip = AudioClip::placeholder();
        smash = door->addComponent<doorSmash>();
        walker = e.create("Ghoul");
        walker->localPosition = {10, 0, 0};
        auto* body = walker->addComponent<CapsuleCollider>();
        body->kinematic = true;
        body->isTrigger = true;
        h.frames(1);
    }
    // Puts the walker in the doorway for half a second and takes it out again, so each call is one
    // fresh entry and lasts 1 s.
    void passBy() {
        walker->setPosition({0, 0, 0});
        h.run(0.5);
        walker->setPosition({10, 0, 0});
        h.run(0.5);
    }
    Harness h{0.02};
    GameObject* door = nullptr;
    GameObject* walker = nullptr;
    doorSmash* smash = nullptr;
};

TEST(DoorSmash, BangsForTheGhoulAtMostOnceEvery120Seconds) {
    DoorRig rig;
    rig.walker->tag = "Enemy";
    rig.passBy();
    EXPECT_EQ(playsFrom("ShedDoor"), 1);
    EXPECT_TRUE(rig.smash->alreadyPlayed);
    rig.h.run(100);
    rig.passBy();
    EXPECT_EQ(playsFrom("ShedDoor"), 1);
    // The first pass took 1 s, the wait 100 s and the silent pass 1 s, so this reaches about 121 s
    // after the bang. The flag is clear by then, which also shows that the silent pass didn't
    // restart the 120 s.
    rig.h.run(19);
    EXPECT_FALSE(rig.smash->alreadyPlayed);
    rig.passBy();
    EXPECT_EQ(playsFrom("ShedDoor"), 2);
}

TEST(DoorSmash, StaysSilentForAnythingButAnEnemy) {
    for (const char* tag : {"Player", "Clown", ""}) {
        SCOPED_TRACE(tag);
        DoorRig rig;
        rig.walker->tag = tag;
        rig.passBy();
        EXPECT_EQ(playsFrom("ShedDoor"), 0);
        // A pass that makes no sound must not use up the wait either, or the ghoul's next visit
        // would be silent.
        EXPECT_FALSE(rig.smash->alreadyPlayed);
    }
}

TEST(Crow, FliesFromTheStartAndSpeaksWithALittleVariation) {
    Harness h(0.02);
    std::string error;
    // The controller starts in "perched" and has no transitions, so the crow can be in "crowFly"
    // only if crowFlying puts it there itself.
    auto parsed = AnimatorController::fromJson(R"({
        "parameters": [], "defaultState": "perched",
        "states": [ {"name": "perched", "length": 1, "loop": true}, {"name": "crowFly", "length": 1, "loop": true} ],
        "transitions": [] })",
                                               "testCrow", "testCrow", error);
    ASSERT_TRUE(parsed) << error;
    // The asset store takes over the parsed controller, so the pointer stays usable by the
    // animator after the unique_ptr has been moved from. The cast is sound because the object was
    // created as an AnimatorController.
    const auto* controller = static_cast<const AnimatorController*>(Assets::add(std::move(parsed)));

    GameObject* crow = h.engine->create("Crow");
    auto* anim = crow->addComponent<Animator>();
    anim->controller = controller;
    crow->addComponent<crowFlying>();
    crow->addComponent<AudioSource>();
    auto* voice = crow->addComponent<crowSpeakVoice>();
    voice->voice = AudioClip::placeholder();
    h.frames(1);
    EXPECT_TRUE(anim->isInState("crowFly"));

    // The minimums start above and the maximums below the ranges expected, so the first play
    // replaces all four.
    float minPitch = 2, maxPitch = 0, minVolume = 2, maxVolume = 0;
    for (int i = 0; i < 200; ++i) voice->speakSound();
    int plays = 0;
    for (const auto& r : AudioSystem::played()) {
        // Plays from other sources are passed over, so only the crow's voice counts toward the 200
        // and the ranges.
        if (r.source != "Crow") continue;
        ++plays;
        EXPECT_TRUE(r.oneShot);
        EXPECT_EQ(r.clip, AudioClip::placeholder()->name());
        minPitch = std::min(minPitch, r.pitch);
        maxPitch = std::max(maxPitch, r.pitch);
        minVolume = std::min(minVolume, r.volume);
        maxVolume = std::max(maxVolume, r.volume);
    }
    EXPECT_EQ(plays, 200);
    EXPECT_GE(minPitch, 0.9f);
    EXPECT_LE(maxPitch, 1.1f);
    EXPECT_GE(minVolume, 0.62f);
    EXPECT_LE(maxVolume, 0.8f);
    // Spread over the ranges, not stuck at one value.
    EXPECT_LT(minPitch, 0.93f);
    // If the draws are even over 0.9 to 1.1, about 15 in 100 fall within 0.03 of either end, so
    // 200 plays missing one is practically impossible. The volume checks work the same way over
    // 0.62 to 0.8.
    EXPECT_GT(maxPitch, 1.07f);
    EXPECT_LT(minVolume, 0.65f);
    EXPECT_GT(maxVolume, 0.77f);
}

}  // namespace
}  // namespace dusk::test
