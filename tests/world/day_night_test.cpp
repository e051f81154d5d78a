// The day and night timetable (fades, isNight, the clowns re-armed at dawn,
// the sun's states) and the ambience cross-fades that follow it.
#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "threats/clownController.h"
#include "world/AudioManager.h"
#include "world/WorldRig.h"
#include "world/lightCycle.h"

namespace dusk::test {
namespace {

// Runs lightCycle and AudioManager through game time and compares the ambient light, the sun's
// state, isNight and the source volumes with a fixed timetable. A cycle begins at goNight: 470 s
// of day, a fade, 240 s of night, a dawn fade, then goNight again 10 s after dawn began. Cycle
// builds the sun, the clowns and the lightCycle; Ambience adds an AudioManager that follows the
// same isNight. The three colours differ, so one reading of the ambient light tells which phase is
// in force.
constexpr Color kDay{0.95f, 0.86f, 0.7f, 1}, kNight{0.12f, 0.14f, 0.3f, 1}, kScene{0.5f, 0.5f, 0.5f, 1};

struct Cycle {
    explicit Cycle(Engine& e, float transition = 6) {
        e.beginBatch();
        GameObject* o = e.create("LightCycle");
        sun = o->addComponent<Animator>();
        sun->controller = statesController("testSun", R"(, {"name": "sunGoNight", "length": 470},
                                                         {"name": "sunGoDay", "length": 10})");
        clowns = e.create("Clowns")->addComponent<clownController>();
        cycle = o->addComponent<lightCycle>();
        cycle->sun = sun;
        cycle->color1 = kDay;
        cycle->color2 = kNight;
        cycle->transitionTime = transition;
        cycle->clownController = clowns;
        e.endBatch();
        // A third colour, neither day nor night, so a test can see that nothing touches the light
        // before the first goNight.
        RenderSettings::setAmbientLight(kScene);
    }
    Animator* sun;
    clownController* clowns;
    lightCycle* cycle;
};

// Runs frame by frame until the game clock reaches `until`, noting when isNight flips.
struct Flips {
    std::vector<std::pair<double, bool>> at;
};
// Reads isNight after each frame, so a flip is stamped with the clock at the end of its frame, up
// to one step late. With 0.05 s steps the 0.11 s tolerances of the caller leave room for two.
Flips watch(Harness& h, lightCycle& c, double until) {
    Flips f;
    bool last = c.isNight;
    while (h.engine->time().time() < until) {
        h.frames(1);
        // The assignment inside the call stores the new value in the record and makes it the one
        // to compare with next.
        if (c.isNight != last) f.at.emplace_back(h.engine->time().time(), last = c.isNight);
    }
    return f;
}

TEST(LightCycle, TheTimetableFromGoNight) {
    Harness h(0.05);
    Cycle c(*h.engine);
    h.frames(1);
    EXPECT_EQ(c.cycle->transitionTime, 6);
    // Nothing happens before the first goNight: scene lighting, day.
    h.run(30);
    EXPECT_FALSE(c.cycle->isNight);
    EXPECT_EQ(RenderSettings::ambientLight(), kScene);
    const double t0 = h.engine->time().time();
    c.cycle->goNight();
    EXPECT_EQ(c.sun->currentState(), "sunGoNight");
    c.clowns->clownCalled = true;

    // Two cycles of 726 s plus 1 s to spare: the flips are due at 476, 726, 1202 and 1452 s, the
    // last just inside the 1453 s watched.
    const Flips f = watch(h, *c.cycle, t0 + 2 * 726 + 1);
    ASSERT_EQ(f.at.size(), 4u);
    EXPECT_TRUE(f.at[0].second);
    EXPECT_NEAR(f.at[0].first - t0, 476, 0.11);  // 470 s of day, then the 6 s fade
    EXPECT_FALSE(f.at[1].second);
    EXPECT_NEAR(f.at[1].first - f.at[0].first, 250, 0.11);
    EXPECT_NEAR(f.at[2].first - t0, 726 + 476, 0.2);  // the next cycle, 726 s later
    EXPECT_NEAR(f.at[3].first - f.at[2].first, 250, 0.11);
}

TEST(LightCycle, ColoursSunAndClownsThroughOneCycle) {
    Harness h(0.05);
    Cycle c(*h.engine);
    h.frames(1);
    RenderSettings::setAmbientLight(kDay);
    const double t0 = h.engine->time().time();
    c.cycle->goNight();
    c.clowns->clownCalled = true;
    // Takes a time since goNight and runs what is left to it, so the rounding of each run to whole
    // frames does not add up over the test.
    auto runTo = [&](double t) { h.run(t0 + t - h.engine->time().time()); };

    runTo(469.9);
    EXPECT_EQ(RenderSettings::ambientLight(), kDay);
    runTo(473);  // half way through the fade
    const Color mid = RenderSettings::ambientLight();
    // 473 is 3 s into the 6 s fade, so red should be (0.95 + 0.12) / 2 = 0.535. One 0.05 s step
    // moves it by about 0.007, so 0.03 allows for roughly four frames.
    EXPECT_NEAR(mid.r, (kDay.r + kNight.r) / 2, 0.03);
    EXPECT_FALSE(c.cycle->isNight);
    runTo(477);
    EXPECT_EQ(RenderSettings::ambientLight(), kNight);
    EXPECT_TRUE(c.cycle->isNight);
    EXPECT_EQ(c.sun->currentState(), "sunGoNight");
    runTo(715.9);
    // The sun's 470 s state ended long ago, but it stays the current one until dawn changes it.
    EXPECT_EQ(c.sun->currentState(), "sunGoNight");
    EXPECT_EQ(RenderSettings::ambientLight(), kNight);
    // Dawn is at 470 + 6 + 240 = 716 s; the checks stand just before and just after it.
    runTo(716.2);  // dawn: the sun rises and the day colour fades in over 6 s, the night still in force
    EXPECT_EQ(c.sun->currentState(), "sunGoDay");
    EXPECT_NE(RenderSettings::ambientLight(), kNight);
    runTo(722.5);
    EXPECT_EQ(RenderSettings::ambientLight(), kDay);
    // The light is back to day at 722 s, but isNight holds until 726 s, so code that reads isNight
    // still sees night for about 4 s of daylight.
    EXPECT_TRUE(c.cycle->isNight);
    EXPECT_TRUE(c.clowns->clownCalled);  // only re-armed at dawn + 10 s
    runTo(726.5);
    EXPECT_FALSE(c.cycle->isNight);
    EXPECT_FALSE(c.clowns->clownCalled);
    EXPECT_EQ(c.sun->currentState(), "sunGoNight");  // goNight again
}

TEST(LightCycle, FadesLandExactlyOnTheirColoursWhateverTheFrameTimes) {
    // Uneven frames, some long enough to overshoot the fade's end.
    const std::vector<double> pattern = {0.013, 0.051, 0.2, 0.0071, 0.33, 0.09, 0.017};
    // A fade of 0.5 s can end inside a single 0.33 s frame, and one of 0 s has no length to divide
    // by; both must still finish on the exact colour.
    for (float transition : {6.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(transition);
        Harness h;
        Cycle c(*h.engine, transition);
        h.frames(1);
        c.cycle->goNight();
        size_t i = 0;
        bool sawNight = false, sawDawn = false;
        while (h.engine->time().time() < 730) {
            h.engine->frame(pattern[i++ % pattern.size()]);
            const double t = h.engine->time().time();
            if (!sawNight && c.cycle->isNight) {
                sawNight = true;
                // Checked in the very frame isNight turns true: the colour must already be kNight,
                // not the last blend before it.
                EXPECT_EQ(RenderSettings::ambientLight(), kNight) << "at " << t;
            }
            // Dawn starts at 710 + transition and its fade ends at 710 + 2 * transition, 722 s for
            // a 6 s fade. The extra 0.4 s is more than the longest frame of the pattern.
            if (sawNight && !sawDawn && t > 710 + 2 * transition + 0.4) {
                sawDawn = true;
                EXPECT_EQ(RenderSettings::ambientLight(), kDay) << "at " << t;
            }
        }
        EXPECT_TRUE(sawNight);
        EXPECT_TRUE(sawDawn);
    }
}

TEST(LightCycle, PausingFreezesTimersAndFades) {
    Harness h(0.05);
    Cycle c(*h.engine);
    h.frames(1);
    c.cycle->goNight();
    // 2 s into the 6 s fade, so both a running fade and a pending change of isNight are caught by
    // the pause.
    h.run(472);
    const Color during = RenderSettings::ambientLight();
    h.engine->time().setTimeScale(0);
    h.run(100);
    EXPECT_EQ(RenderSettings::ambientLight(), during);
    EXPECT_FALSE(c.cycle->isNight);
    h.engine->time().setTimeScale(1);
    // 4 s of the fade were left at the pause; 5 s finish it, and the 100 s paused count for
    // nothing.
    h.run(5);
    EXPECT_TRUE(c.cycle->isNight);
    EXPECT_EQ(RenderSettings::ambientLight(), kNight);
}

TEST(LightCycle, GoNightIsReachableByName) {
    Harness h;
    Cycle c(*h.engine);
    auto op = findOperation(*c.cycle, "goNight");
    ASSERT_TRUE(op);
    op();
    EXPECT_EQ(c.sun->currentState(), "sunGoNight");
}

// ---------------------------------------------------------------- ambience

struct Ambience {
    // The volumes start as they should be by day, day 1 and both nights 0, which matches a cycle
    // whose isNight is false.
    Ambience(Engine& e, lightCycle* cycle) {
        e.beginBatch();
        GameObject* o = e.create("Ambience");
        auto source = [&](const char* name, float volume) {
            auto* s = e.create(name, o)->addComponent<AudioSource>();
            s->clip = testClip(name, 30);
            s->loop = true;
            s->volume = volume;
            return s;
        };
        day = source("testDayAmbience", 1);
        night = source("testNightAmbience", 0);
        night2 = source("testNightAmbience2", 0);
        manager = o->addComponent<AudioManager>();
        manager->lightCycle = cycle;
        manager->dayAmbience = day;
        manager->nightAmbience = night;
        manager->nightAmbience2 = night2;
        e.endBatch();
    }
    AudioSource *day, *night, *night2;
    AudioManager* manager;
};

TEST(AudioManager, CrossFadesToFixedNightAndDayVolumes) {
    Harness h(0.03);
    Cycle c(*h.engine);
    Ambience a(*h.engine, c.cycle);
    h.frames(1);
    EXPECT_EQ(a.manager->fadeTime, 2);
    EXPECT_FALSE(a.manager->switchSound);
    c.cycle->isNight = true;
    h.run(1);
    EXPECT_TRUE(a.manager->switchSound);
    // Half of the 2 s fade: day goes from 1 to 0.5, and night is half way to its fixed 0.45, at
    // 0.225.
    EXPECT_NEAR(a.day->volume, 0.5f, 0.03f);
    EXPECT_NEAR(a.night->volume, 0.225f, 0.02f);
    // 2.1 s in all, past the end of the fade, so the volumes must now be exact and not merely
    // close.
    h.run(1.1);
    EXPECT_EQ(a.day->volume, 0);
    EXPECT_EQ(a.night->volume, 0.45f);
    EXPECT_EQ(a.night2->volume, 0.12f);
    // The day fade starts from the fixed night volumes, not from what the sources hold.
    a.night->volume = 1;
    a.night2->volume = 1;
    c.cycle->isNight = false;
    h.frames(1);
    // One 0.03 s frame of a 2 s fade takes off 1.5 percent, so a fade starting from the held
    // volume of 1 would still be near 0.985 here.
    EXPECT_LE(a.night->volume, 0.45f);
    EXPECT_LE(a.night2->volume, 0.12f);
    h.run(2.1);
    EXPECT_FALSE(a.manager->switchSound);
    EXPECT_EQ(a.day->volume, 1);
    EXPECT_EQ(a.night->volume, 0);
    EXPECT_EQ(a.night2->volume, 0);
}

TEST(AudioManager, FadesWaitWhilePausedAndANewFadeReplacesARunningOne) {
    Harness h(0.02);
    Cycle c(*h.engine);
    Ambience a(*h.engine, c.cycle);
    h.frames(1);
    c.cycle->isNight = true;
    h.run(0.5);
    const float during = a.night->volume;
    h.engine->time().setTimeScale(0);
    // The night fade has 1.5 s left, so 3 s would have finished it if it ran on unscaled time.
    h.run(3);
    EXPECT_EQ(a.night->volume, during);
    h.engine->time().setTimeScale(1);
    // Back to day half way: the day fade alone drives the volumes from now on.
    c.cycle->isNight = false;
    // Long enough for the day fade and also for the 1.5 s the night fade had left, so a night fade
    // still running would show in the volumes.
    h.run(2.1);
    EXPECT_EQ(a.day->volume, 1);
    EXPECT_EQ(a.night->volume, 0);
    EXPECT_EQ(a.night2->volume, 0);
}

TEST(AudioManager, MasterVolumeComesFromTheStoredSetting) {
    struct Case {
        const char* name;
        bool stored;
        float value, expected;
    };
    // A stored 0 must mute and not be taken for a missing setting, which gives full volume.
    const Case table[] = {{"absent", false, 0, 1}, {"quiet", true, 0.25f, 0.25f}, {"muted", true, 0, 0}};
    for (const Case& k : table) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        // Declared before the harness, so it is destroyed after the engine that holds a pointer to
        // it.
        Prefs prefs(dir.path() / "prefs");
        if (k.stored) prefs.setFloat("volumeAudio", k.value);
        Harness h;
        h.engine->prefs = &prefs;
        // 0.6 matches none of the expected values, so each row proves that the volume was really
        // set.
        AudioSystem::setMasterVolume(0.6f);
        Cycle c(*h.engine);
        Ambience a(*h.engine, c.cycle);
        h.frames(1);
        EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), k.expected);
    }
}

}  // namespace
}  // namespace dusk::test
