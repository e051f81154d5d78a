// Ambient sound zones (the day and night rhythm, the countdown held while
// the player is away, the play at start) and the saw.
#include <gtest/gtest.h>

#include "world/WorldRig.h"
#include "world/lightCycle.h"
#include "world/randomSoundEveryTime.h"

namespace dusk::test {
namespace {

// Checks the ambient zone and the saw by what AudioSystem::played() records while a fixed-step
// engine runs. A Zone puts its trigger at the origin and the player 20 units away, and the tests
// teleport the player in and out to start and hold the countdown. The play log is shared by the
// whole audio system, so a zone test clears it just before the stretch it counts.
struct Zone {
    explicit Zone(Engine& e, float timer = 10) {
        e.beginBatch();
        cycle = e.create("LightCycle")->addComponent<lightCycle>();
        GameObject* o = e.create("Zone");
        makeTrigger(o, {4, 2, 4});
        source = o->addComponent<AudioSource>();
        zone = o->addComponent<randomSoundEveryTime>();
        zone->lightCycle = cycle;
        zone->dayAudioClips = {testClip("testBird1", 0.3f), testClip("testBird2", 0.3f)};
        zone->nightAudioClips = {testClip("testOwl", 0.3f)};
        zone->soundCD = 10;
        // Day and night get different pitch, volume and clips, so a play record alone tells which
        // set was used.
        zone->dayPitch = 1.2f, zone->nightPitch = 0.8f;
        zone->dayVolume = 0.6f, zone->nightVolume = 0.3f;
        zone->timer = timer;
        player = makePlayerBody(e, {20, 0, 0});
        e.endBatch();
    }
    lightCycle* cycle;
    AudioSource* source;
    randomSoundEveryTime* zone;
    GameObject* player;
};

std::vector<double> playTimes() {
    std::vector<double> out;
    for (const auto& r : AudioSystem::played()) out.push_back(r.time);
    return out;
}

TEST(AmbientZone, ClipsComeEveryTenSecondsByNightAndFasterByDay) {
    struct Case {
        const char* name;
        bool night;
        double interval;
        const char* clips[2];
        float pitch, volume;
    };
    // By day the countdown runs 1.7 times as fast: 10 / 1.7 is about 5.88 s between plays.
    const Case table[] = {
        {"night", true, 10, {"testOwl", "testOwl"}, 0.8f, 0.3f},
        {"day", false, 10 / 1.7, {"testBird1", "testBird2"}, 1.2f, 0.6f},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Harness h(0.02);
        Zone z(*h.engine);
        z.cycle->isNight = c.night;
        h.frames(2);
        AudioSystem::clearPlayed();
        z.player->setPosition({0, 0, 0});
        h.run(61);
        const auto times = playTimes();
        // At night 61 s holds plays at about 10, 20, ... 60 s, so six; the assert keeps the
        // interval loop from passing on an empty list.
        ASSERT_GE(times.size(), 5u);
        for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.interval, 0.04) << i;
        std::set<std::string> heard;
        for (const auto& r : AudioSystem::played()) {
            EXPECT_TRUE(r.clip == c.clips[0] || r.clip == c.clips[1]) << r.clip;
            EXPECT_FLOAT_EQ(r.pitch, c.pitch);
            EXPECT_FLOAT_EQ(r.volume, c.volume);
            heard.insert(r.clip);
        }
        // The night row names one clip twice, so one distinct name is expected; by day both clips
        // must turn up. The std::string makes this compare text, not pointers.
        EXPECT_EQ(heard.size(), c.clips[0] == std::string(c.clips[1]) ? 1u : 2u);
    }
}

TEST(AmbientZone, TheCountdownHoldsWhileThePlayerIsAway) {
    Harness h(0.02);
    Zone z(*h.engine);
    z.cycle->isNight = true;
    h.frames(2);
    AudioSystem::clearPlayed();
    z.player->setPosition({0, 0, 0});
    h.run(4);
    EXPECT_TRUE(z.zone->playerInside);
    z.player->setPosition({20, 0, 0});
    h.run(30);
    EXPECT_FALSE(z.zone->playerInside);
    EXPECT_TRUE(AudioSystem::played().empty());
    // 4 s inside takes the timer from 10 to 6, and the 30 s away must take nothing more.
    EXPECT_NEAR(z.zone->timer, 6, 0.05);
    z.player->setPosition({0, 0, 0});
    // 4 + 5.9 = 9.9 s inside is just short of the 10; the next 0.2 s crosses it.
    h.run(5.9);
    EXPECT_TRUE(AudioSystem::played().empty());
    h.run(0.2);
    EXPECT_EQ(AudioSystem::played().size(), 1u);
}

TEST(AmbientZone, ATimerAtOrBelowZeroPlaysAtStartEvenFarAway) {
    for (float timer : {0.0f, -3.0f}) {
        SCOPED_TRACE(timer);
        Harness h(0.02);
        // Cleared before the zone exists, so a play at start is counted however early it comes.
        AudioSystem::clearPlayed();
        Zone z(*h.engine, timer);
        h.frames(1);
        ASSERT_EQ(AudioSystem::played().size(), 1u);
        EXPECT_EQ(z.zone->timer, 10);
        h.run(30);
        EXPECT_EQ(AudioSystem::played().size(), 1u);  // then it waits for the player
    }
}

TEST(AmbientZone, AnEmptyListPlaysNothingButStillResetsTheTimer) {
    Harness h(0.02);
    Zone z(*h.engine, 0);
    // Emptying the day list is enough because the cycle starts with isNight false.
    z.zone->dayAudioClips.clear();
    AudioSystem::clearPlayed();
    h.frames(1);
    EXPECT_TRUE(AudioSystem::played().empty());
    EXPECT_EQ(z.zone->timer, 10);
}

TEST(SawSound, PlaysItsSourceAndStartsTheDust) {
    Harness h;
    GameObject* saw = h.engine->create("Saw");
    auto* source = saw->addComponent<AudioSource>();
    source->clip = testClip("testSaw", 0.3f);
    auto* dust = saw->addComponent<ParticleEffect>();
    // With playOnAwake off, a playing effect can be put down to sawerSound.
    dust->playOnAwake = false;
    auto* s = saw->addComponent<sawSound>();
    s->source = source;
    s->parts = dust;
    h.frames(1);
    findOperation(*s, "sawerSound")();
    EXPECT_EQ(playedCount("testSaw"), 1);
    EXPECT_TRUE(dust->isPlaying());
}

}  // namespace
}  // namespace dusk::test
