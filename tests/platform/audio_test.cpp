// Headless audio: playback time, the record of starts, pauses and volume.
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "support/Harness.h"

namespace dusk {
namespace {

// The expectation guards against a name already registered with another length, which would upset
// the timing checks. That is why clip names carry a prefix per test ("gp_", "pu_"). Asking again
// with the same length passes: "over_blip" is requested three times at 0.3 s.
const AudioClip* clip(const std::string& name, float length) {
    auto* c = static_cast<const AudioClip*>(Assets::add(std::make_unique<AudioClip>(name, length)));
    EXPECT_FLOAT_EQ(c->length, length) << "clip name reused with another length: " << name;
    return c;
}

// Works on the global engine(), so each test builds its Harness before calling this. A null parent
// puts the object at the root; with a parent, the recorded path becomes "Shop/Tray".
AudioSource* source(const char* name, const AudioClip* c, GameObject* parent = nullptr) {
    GameObject* o = engine().create(name, parent);
    auto* s = o->addComponent<AudioSource>();
    s->clip = c;
    return s;
}

struct EndCase {
    const char* name;
    float length, pitch;
    bool loop;
    // Otherwise length / pitch in seconds: 0.4 / 0.2 = 2.0 for "refusal".
    double endsAt;  // < 0: never
};
// Cases print by name in test listings.
inline void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class AudioEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(AudioEnd, ClipEndsAfterLengthOverPitch) {
    const EndCase& c = GetParam();
    test::Harness h(1.0 / 60.0);
    AudioSource* s = source("src", clip(std::string("end_") + c.name, c.length));
    s->pitch = c.pitch;
    s->loop = c.loop;
    s->play();
    // A loop has no end to check, so it is looked at around 3.0 s, where its 1 s clip has just
    // gone round three times. The two looks fall 0.05 s before and after the moment, which is
    // three frames of 1/60 s on each side, so rounding to whole frames cannot decide the result.
    const double check = c.endsAt > 0 ? c.endsAt : 3.0;
    h.run(check - 0.05);
    EXPECT_TRUE(s->isPlaying()) << "still playing shortly before the end";
    h.run(0.1);
    // One line covers both kinds of case: a negative endsAt expects the source to be playing
    // still, any other expects it to have ended.
    EXPECT_EQ(s->isPlaying(), c.endsAt < 0) << "ended just after length / pitch (a loop never ends)";
}

// The case name is used twice, as part of the clip name ("end_fast") and as the test's suffix, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, AudioEnd,
                         ::testing::Values(EndCase{"plain", 1.0f, 1.0f, false, 1.0},
                                           EndCase{"fast", 1.0f, 2.0f, false, 0.5},
                                           EndCase{"slow", 1.0f, 0.5f, false, 2.0},
                                           EndCase{"refusal", 0.4f, 0.2f, false, 2.0},
                                           EndCase{"loop", 1.0f, 1.0f, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sounds are heard where the scene puts its listener: the first shown, enabled one.
TEST(Audio, TheListenerIsAComponentTheScenePlaces) {
    test::Harness h;
    EXPECT_FALSE(AudioListener::current()) << "no listener: the backend hears from the camera";
    GameObject* rig = h.engine->create("CameraRig");
    rig->setPosition({1, 8, -8});
    auto* onRig = rig->addComponent<AudioListener>();
    GameObject* player = h.engine->create("Player");
    player->setPosition({4, 0, 2});
    player->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::current(), (Vec3{1, 8, -8}));
    // Two ways of losing a listener are tried: here the component is switched off and the next
    // listener takes over, further down the whole object is hidden and none is left.
    onRig->setEnabled(false);
    EXPECT_EQ(AudioListener::current(), (Vec3{4, 0, 2}));
    player->setActive(false);
    EXPECT_FALSE(AudioListener::current());
}

TEST(Audio, RecordsEveryStartWithClipVolumePitchPathAndTime) {
    test::Harness h;
    GameObject* shop = engine().create("Shop");
    AudioSource* s = source("Tray", clip("rec_refuse", 0.3f), shop);
    s->volume = 0.8f;
    s->pitch = 0.2f;
    // Moves the clock away from zero, so that the time check below cannot pass on a record that
    // was never given a time.
    h.run(1.0);
    AudioSystem::clearPlayed();
    s->play();
    s->playOneShot(clip("rec_coin", 0.2f), 0.5f);
    // Stops the test on a wrong count, since the entries are then read by index.
    ASSERT_EQ(AudioSystem::played().size(), 2u);
    const auto& a = AudioSystem::played()[0];
    EXPECT_EQ(a.clip, "rec_refuse");
    EXPECT_FLOAT_EQ(a.volume, 0.8f);
    EXPECT_FLOAT_EQ(a.pitch, 0.2f);
    EXPECT_EQ(a.source, "Shop/Tray");
    EXPECT_NEAR(a.time, engine().time().time(), 1e-9);
    EXPECT_FALSE(a.oneShot);
    const auto& b = AudioSystem::played()[1];
    EXPECT_EQ(b.clip, "rec_coin");
    // 0.8 * 0.5 = 0.4; the clip started by play() is recorded at the plain 0.8.
    EXPECT_FLOAT_EQ(b.volume, 0.4f) << "one-shot volume is the source volume times the scale";
    EXPECT_TRUE(b.oneShot);
}

// Hours of play start many thousands of sounds: the record keeps the latest, not all of them.
TEST(Audio, TheRecordOfPlaysStaysBoundedAndKeepsTheLatest) {
    test::Harness h;
    AudioSource* s = source("Chimes", clip("bound_tick", 0.1f));
    const AudioClip* last = clip("bound_last", 0.1f);
    AudioSystem::clearPlayed();
    // Goes past the limit three times and stops 17 beyond a multiple of it, so the bound is not
    // only met at the moment the record has just been trimmed.
    const size_t plays = AudioSystem::kMaxPlayRecords * 3 + 17;
    for (size_t i = 0; i < plays; ++i) s->playOneShot(s->clip);
    // A clip with its own name marks the newest start, which tells keeping the latest entries from
    // keeping the first ones.
    s->playOneShot(last);
    const auto& played = AudioSystem::played();
    EXPECT_LE(played.size(), AudioSystem::kMaxPlayRecords);
    // The lower bound leaves room for dropping old entries in blocks rather than one by one, but
    // not for emptying the record.
    EXPECT_GE(played.size(), AudioSystem::kMaxPlayRecords / 2) << "a recent stretch stays readable";
    EXPECT_EQ(played.back().clip, "bound_last");
    EXPECT_EQ(played.front().clip, "bound_tick");
}

TEST(Audio, OneShotPlaysOverTheClipWithoutRestartingIt) {
    test::Harness h(0.01);
    AudioSource* s = source("src", clip("over_music", 2.0f));
    s->play();
    h.run(0.5);
    const float before = s->time();
    s->playOneShot(clip("over_blip", 0.3f));
    s->playOneShot(clip("over_blip", 0.3f));
    EXPECT_EQ(s->oneShots().size(), 2u) << "one-shots overlap each other";
    h.run(0.1);
    EXPECT_GT(s->time(), before) << "the clip kept its position";
    // The blips are now 0.4 s old and 0.3 s long, so both are over, while the 2 s clip stands at
    // about 0.9 s.
    h.run(0.3);
    EXPECT_TRUE(s->oneShots().empty()) << "one-shots end after their own length";
    EXPECT_TRUE(s->clipPlaying());
    // With the clip stopped, isPlaying() and clipPlaying() must differ: the first counts
    // one-shots, the second only the source's own clip.
    s->stop();
    s->playOneShot(clip("over_blip", 0.3f));
    EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
    EXPECT_FALSE(s->clipPlaying());
}

TEST(Audio, GlobalPauseSparesSourcesThatIgnoreIt) {
    test::Harness h(0.01);
    AudioSource* world = source("world", clip("gp_world", 1.0f));
    AudioSource* button = source("button", clip("gp_button", 1.0f));
    button->ignoreListenerPause = true;
    world->play();
    h.run(0.3);
    AudioSystem::setPaused(true);
    button->play();  // a pause-menu click while everything else is held
    // Read after the pause began, at about 0.3 s, so any advance during the next 2 s shows up as a
    // difference.
    const float held = world->time();
    h.run(2.0);
    EXPECT_FLOAT_EQ(world->time(), held) << "a paused-by-listener source does not advance";
    // Differs from pause() on a single source, after which isPlaying() is false: under the global
    // pause the source still counts as playing.
    EXPECT_TRUE(world->isPlaying()) << "held, not stopped";
    EXPECT_FALSE(button->isPlaying()) << "the exempt source played to its end during the pause";
    EXPECT_EQ(AudioSystem::effectiveVolume(*world), 0.0f);
    EXPECT_GT(AudioSystem::effectiveVolume(*button), 0.0f);
    AudioSystem::setPaused(false);
    // 0.3 + 0.65 = 0.95 s is still inside the 1 s clip; the further 0.1 s brings it to 1.05 s,
    // past the end. Had the 2 s of pause counted, the clip would be over already.
    h.run(0.65);
    EXPECT_TRUE(world->isPlaying());
    h.run(0.1);
    EXPECT_FALSE(world->isPlaying()) << "resumes and ends after the remaining 0.7 s";
}

TEST(Audio, AudioKeepsRealTimeWhenTheTimeScaleIsZero) {
    test::Harness h(0.01);
    AudioSource* s = source("src", clip("rt_clip", 0.5f));
    engine().time().setTimeScale(0);
    s->play();
    // run() has to get through 0.6 s although game time stands still, so its seconds are not
    // scaled ones. The clip lasts 0.5 s.
    h.run(0.6);
    EXPECT_FALSE(s->isPlaying()) << "only the audio pause holds sounds, not the time scale";
}

TEST(Audio, PauseAndUnpauseOfOneSource) {
    test::Harness h(0.01);
    AudioSource* a = source("a", clip("pu_a", 1.0f));
    AudioSource* b = source("b", clip("pu_b", 1.0f));
    a->play();
    b->play();
    h.run(0.2);
    a->pause();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->isPaused());
    const float at = a->time();
    // The second source reaches about 0.7 s of its 1 s clip here, so it is still running when the
    // two times are compared.
    h.run(0.5);
    EXPECT_FLOAT_EQ(a->time(), at);
    EXPECT_GT(b->time(), at) << "the other source is not affected";
    a->unPause();
    EXPECT_TRUE(a->isPlaying());
    h.run(0.1);
    EXPECT_GT(a->time(), at);
}

struct VolumeCase {
    float set, expected;
};

TEST(Audio, MasterVolumeIsClampedAndScalesWhatIsHeard) {
    test::Harness h;
    AudioSource* s = source("src", clip("mv_clip", 1.0f));
    s->volume = 0.8f;
    // Values outside 0 to 1 go to the nearer end, and nan, which has no nearer end, becomes full
    // volume. With the source at 0.8, setting 2 is heard at 0.8 and setting -1 at 0.
    const VolumeCase cases[] = {
        {0.5f, 0.5f},  {0.0f, 0.0f}, {1.0f, 1.0f},
        {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const auto& c : cases) {
        AudioSystem::setMasterVolume(c.set);
        EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), c.expected) << "set " << c.set;
        // The source has not been started yet: the effective volume comes from the settings and
        // does not need a playing clip.
        EXPECT_FLOAT_EQ(AudioSystem::effectiveVolume(*s), 0.8f * c.expected) << "set " << c.set;
    }
    // The table leaves the master at 1, where source volume and heard volume are equal. At 0.5
    // they part, 0.8 against 0.4, so the record shows which of them it holds.
    AudioSystem::setMasterVolume(0.5f);
    s->play();
    EXPECT_FLOAT_EQ(AudioSystem::played().back().volume, 0.8f) << "the record keeps the source volume";
}

TEST(Audio, HiddenSourcesDoNotPlayAndPlayOnAwakeStartsWhenShown) {
    test::Harness h;
    AudioSource* s = source("boom", clip("aw_boom", 1.0f));
    s->playOnAwake = true;
    // Hidden before the first frame runs, so that play-on-awake has had no chance to start the
    // sound.
    s->gameObject()->setActive(false);
    h.frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h.logged("AudioSource: cannot play a disabled source on boom"));
    // Cleared before the object is shown, so the single entry expected below can only come from
    // showing it.
    AudioSystem::clearPlayed();
    s->gameObject()->setActive(true);
    // Checked without running a frame: setActive() itself must start the sound.
    EXPECT_TRUE(s->isPlaying()) << "showing the object starts a play-on-awake source";
    ASSERT_EQ(AudioSystem::played().size(), 1u);
    s->gameObject()->setActive(false);
    EXPECT_FALSE(s->isPlaying()) << "hiding stops it";
}

TEST(Audio, PlayWithoutClipDoesNothingAndPlaceholderIsRegistered) {
    test::Harness h;
    AudioSource* s = source("src", nullptr);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    // The record is not cleared here, so it must be empty when the test begins as well as after
    // the refused play().
    EXPECT_TRUE(AudioSystem::played().empty());
    const AudioClip* p = Assets::find<AudioClip>("placeholder");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, AudioClip::placeholder());
    EXPECT_GT(p->length, 0.0f);
    for (float sample : p->samples) ASSERT_EQ(sample, 0.0f) << "the placeholder is silent";
}

}  // namespace
}  // namespace dusk
