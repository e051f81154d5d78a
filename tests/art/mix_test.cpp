// The whole mix: loudness as meters read it, the offline stereo mix of what the
// game plays (placement left and right, distance, pitch, the bus limiter), and
// the command line that records a run's mix.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/audio/Loudness.h"
#include "platform/audio/Mixer.h"
#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

// A 997 Hz tone (the meters' reference) at `dbfs` peak, on the chosen channels.
std::vector<float> tone(double dbfs, double seconds, int rate, bool left, bool right, double freq = 997) {
    // Decibels to linear amplitude: 0 gives 1.0 and -20 gives 0.1.
    const double amp = std::pow(10.0, dbfs / 20.0);
    const auto n = static_cast<size_t>(seconds * rate);
    // Samples are interleaved left, right, so n frames take 2n floats; a channel that is not
    // chosen is filled with zeros to keep the layout.
    std::vector<float> s(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<float>(amp * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / rate));
        s[i * 2] = left ? x : 0.0f;
        s[i * 2 + 1] = right ? x : 0.0f;
    }
    return s;
}

TEST(Loudness, KWeightingMatchesTheMetersTableAt48k) {
    const Biquad shelf = kWeightingShelf(48000), hp = kWeightingHighPass(48000);
    // One row per filter, shelf first, in the order b0, b1, b2, a1, a2. The rows must line up with
    // the array of results below.
    const double want[2][5] = {
        {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
        {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}};
    const Biquad got[2] = {shelf, hp};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(got[k].b0, want[k][0], 1e-6) << k;
        EXPECT_NEAR(got[k].b1, want[k][1], 1e-6) << k;
        EXPECT_NEAR(got[k].b2, want[k][2], 1e-6) << k;
        EXPECT_NEAR(got[k].a1, want[k][3], 1e-6) << k;
        EXPECT_NEAR(got[k].a2, want[k][4], 1e-6) << k;
    }
}

struct ToneCase {
    const char* name;
    double dbfs;
    bool left, right;
    int rate;
    // The two channels' powers add, so a tone on one channel alone reads 3.01 lower than the same
    // tone on both: -20 becomes -23.01.
    double lufs;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes.
inline void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }
class LoudnessOfTones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(LoudnessOfTones, ReadAsTheMetersDo) {
    const ToneCase& c = GetParam();
    const LoudnessFigures f = measureLoudness(tone(c.dbfs, 10, c.rate, c.left, c.right), 2, c.rate);
    EXPECT_NEAR(f.integratedLufs, c.lufs, 0.05);
    // The tone never changes level, so its loudest moment must agree with the reading over the
    // whole length.
    EXPECT_NEAR(f.maxMomentaryLufs, c.lufs, 0.1);
    EXPECT_NEAR(f.peakDb, c.dbfs, 0.05);
    // At 48 kHz, 997 shares no factor with the rate, so one second steps through 48000 different
    // phases, the crest among them, and the full-scale tone really reaches 1.0.
    EXPECT_EQ(f.clipped > 0, c.dbfs >= 0) << "only a full-scale tone touches full scale";
    EXPECT_NEAR(f.seconds, 10, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Tones, LoudnessOfTones,
                         ::testing::Values(ToneCase{"FullScaleOneChannel48k", 0, true, false, 48000, -3.01},
                                           ToneCase{"FullScaleBoth48k", 0, true, true, 48000, 0.0},
                                           ToneCase{"Minus20Both44k", -20, true, true, 44100, -20.0},
                                           ToneCase{"Minus20Right44k", -20, false, true, 44100, -23.01}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Loudness, GatesLeaveOutSilenceAndTheQuietTail) {
    // Silence is below the absolute gate; a tone 20 LU down falls under the relative one.
    std::vector<float> s = tone(-20, 10, 44100, true, true);
    const std::vector<float> quiet = tone(-40, 10, 44100, true, true);
    const std::vector<float> silence(10 * 44100 * 2, 0.0f);
    // Ten seconds of tone and ten of silence would average about 3 dB low, near -23, if the
    // silence were counted; the 0.1 tolerance therefore proves the gate.
    std::vector<float> withSilence = s;
    withSilence.insert(withSilence.end(), silence.begin(), silence.end());
    std::vector<float> withQuiet = s;
    withQuiet.insert(withQuiet.end(), quiet.begin(), quiet.end());
    // (The few blocks across the edge, part tone and part silence, pull it down a little.)
    EXPECT_NEAR(measureLoudness(withSilence, 2, 44100).integratedLufs, -20.0, 0.1);
    EXPECT_NEAR(measureLoudness(withQuiet, 2, 44100).integratedLufs, -20.0, 0.1);
    // A low rumble counts for little: the high-pass takes most of 20 Hz away.
    EXPECT_LT(measureLoudness(tone(-20, 10, 44100, true, true, 20), 2, 44100).integratedLufs, -30.0);
    // Empty input and pure silence both give exactly -120, a finite floor in place of the
    // logarithm of zero.
    EXPECT_EQ(measureLoudness({}, 2, 44100).integratedLufs, -120);
    EXPECT_EQ(measureLoudness(silence, 2, 44100).integratedLufs, -120);
    // Clipping is judged by magnitude and includes full scale itself: 1.0 and -1.2 count, 0.5 and
    // 0.0 do not, which makes 2.
    const std::vector<float> over = {1.0f, -1.2f, 0.5f, 0.0f};
    EXPECT_EQ(measureLoudness(over, 2, 44100).clipped, 2);
}

// ---------------------------------------------------------------- the mix

const AudioClip* steadyClip(const std::string& name, float amplitude = 0.25f) {
    // A second of a steady 440 Hz tone at 44.1 kHz.
    std::vector<float> pcm(44100);
    // 440 whole cycles fit in the 44100 samples, so the clip loops without a step at the seam.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / 44100));
    // A name that is already registered returns the existing clip and ignores the amplitude asked
    // for, so each loudness needs a name of its own, such as mix_loud at 0.98 and mix_soft at
    // 0.05.
    if (const Asset* a = Assets::find(name, AssetKind::Clip)) return static_cast<const AudioClip*>(a);
    return static_cast<const AudioClip*>(Assets::add(std::make_unique<AudioClip>(name, 1.0f, 44100, std::move(pcm))));
}

// Mean power of each channel in decibels, not peak level.
struct ChannelDb {
    double left, right;
};
ChannelDb channels(const std::vector<float>& s) {
    double l = 0, r = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        l += s[i] * s[i];
        r += s[i + 1] * s[i + 1];
    }
    // At least 1, so an empty mix does not divide by zero.
    const double n = std::max<double>(1, static_cast<double>(s.size()) / 2);
    // The tiny addend keeps the logarithm finite: a silent channel reads 10 * log10(1e-20) = -200
    // dB, which is where the 200 in the placement cases comes from.
    return {10 * std::log10(l / n + 1e-20), 10 * std::log10(r / n + 1e-20)};
}

struct PlaceCase {
    const char* name;
    bool spatial;
    Vec3 at;                // source, the listener stands at (2, 0, 3)
    // One metre to the right gives pan 1 / 6, an angle of 52.5 degrees, and tan^2 of that is 1.70,
    // or 2.30 dB. Two across and two ahead gives pan 1 / 3, 60 degrees, a ratio of 3, or 4.77 dB.
    double rightMinusLeft;  // dB, within 0.5; +-200: the far side silent
    // Amplitude falls as minDistance over distance: 2 m gives 1/2 or -6.02 dB, 8 m gives 1/8 or
    // -18.06 dB, 10 m gives -20 dB. At 1 m or nearer there is no loss.
    double levelDb;         // left and right summed against the same source unplaced in the centre
};
inline void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
class MixPlacement : public ::testing::TestWithParam<PlaceCase> {};

// Mixes half a second of one looping source heard from a listener at (2, 0, 3).
std::vector<float> mixOne(bool spatial, Vec3 at, float pitch = 1, bool loop = true) {
    test::Harness h;
    GameObject* ear = engine().create("Player");
    ear->setPosition({2, 0, 3});
    ear->addComponent<AudioListener>();
    GameObject* o = engine().create("Source");
    o->setPosition(at);
    auto* s = o->addComponent<AudioSource>();
    s->clip = steadyClip("mix_steady");
    s->loop = loop;
    s->spatial = spatial;
    s->pitch = pitch;
    // Full level up to 1 m sets the zero point of the expected levels, and the farthest case, 10
    // m, lies well inside the maximum of 20.
    s->minDistance = 1;
    s->maxDistance = 20;
    MixRecorder mix;
    // Installed before play(), so the recorder is already the backend when the source starts.
    AudioSystem::setBackend(&mix);
    s->play();
    h.run(0.5);
    // The audio system was given a raw pointer to a local, so it must let go before the recorder
    // is destroyed on return.
    AudioSystem::setBackend(nullptr);
    return mix.samples();
}

TEST_P(MixPlacement, SourcesSitWhereTheyStand) {
    const PlaceCase& c = GetParam();
    // The same clip unplaced goes through the same bus gain and centre pan, so both cancel out of
    // the level comparison and the distance loss remains.
    const ChannelDb centre = channels(mixOne(false, {2, 0, 3}));
    const ChannelDb got = channels(mixOne(c.spatial, c.at));
    // When one side is silent the exact difference depends on the -200 dB floor, so only the
    // direction and a margin of 60 dB are checked. The sign factor lets one comparison serve both
    // sides.
    if (std::fabs(c.rightMinusLeft) >= 100)  // all on one side: the other is silent
        EXPECT_GT((got.right - got.left) * (c.rightMinusLeft > 0 ? 1 : -1), 60.0);
    else
        EXPECT_NEAR(got.right - got.left, c.rightMinusLeft, 0.5);
    // Decibels cannot be added directly: each channel goes back to power, the powers are summed,
    // and the sum becomes decibels again. Two channels at -10 dB make about -7 dB.
    const double sum = 10 * std::log10(std::pow(10, got.left / 10) + std::pow(10, got.right / 10));
    const double sumCentre = 10 * std::log10(std::pow(10, centre.left / 10) + std::pow(10, centre.right / 10));
    EXPECT_NEAR(sum - sumCentre, c.levelDb, 0.3);
}
// Pan = across / max(distance, 6 m); constant power, so right/left = tan^2 of (pan + 1) * 45 degrees.
INSTANTIATE_TEST_SUITE_P(Places, MixPlacement,
                         ::testing::Values(PlaceCase{"NotPositionalIsCentred", false, {12, 0, 3}, 0, 0},
                                           PlaceCase{"OnTheListenerIsCentred", true, {2, 0, 3}, 0, 0},
                                           PlaceCase{"AStepRightLeansRight", true, {3, 0, 3}, 2.30, 0},
                                           PlaceCase{"AStepLeftLeansLeft", true, {1, 0, 3}, -2.30, 0},
                                           PlaceCase{"FarRightIsAllRight", true, {10, 0, 3}, 200, -18.06},
                                           PlaceCase{"FarLeftIsAllLeft", true, {-8, 0, 3}, -200, -20.0},
                                           PlaceCase{"AheadIsCentredAndFarther", true, {2, 0, 5}, 0, -6.02},
                                           PlaceCase{"AheadAndRightLeansRight", true, {4, 0, 5}, 4.77, -9.03}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Mix, PanGainsKeepThePower) {
    for (float pan : {-1.0f, -0.4f, 0.0f, 0.7f, 1.0f}) {
        const StereoGains g = panGains(pan);
        // In the centre both gains are about 0.707, and 0.5 + 0.5 = 1; at the ends one gain is 1
        // and the other 0. A source therefore keeps its total power as it moves across.
        EXPECT_NEAR(g.left * g.left + g.right * g.right, 1.0, 1e-5) << pan;
    }
    EXPECT_NEAR(panGains(1).left, 0, 1e-6);
    EXPECT_NEAR(panGains(-1).right, 0, 1e-6);
    EXPECT_NEAR(panGains(0).left, panGains(0).right, 1e-6);
}

TEST(Mix, PitchAndEndsFollowTheSource) {
    // A one-second clip, not looping: heard for 0.5 s at pitch 2 (it ends), for all of it at pitch 1.
    auto heard = [](const std::vector<float>& s, size_t from, size_t to) {
        // Sums the energy of both channels over the frames from `from` up to but not including
        // `to`, stopping early if the mix is shorter.
        double e = 0;
        for (size_t i = from * 2; i < to * 2 && i < s.size(); ++i) e += s[i] * s[i];
        return e;
    };
    const std::vector<float> fast = mixOne(false, {2, 0, 3}, 2, false);
    // Half a second is 22050 frames; ten may be missing to rounding.
    ASSERT_GE(fast.size() / 2, 44100u / 2 - 10);
    EXPECT_GT(heard(fast, 0, 20000), 100.0);
    // Zero crossings double with the pitch.
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        // Compares each left sample with the one a frame earlier, hence the start at 2 and the
        // step of 2. The window of 20000 frames is about 0.45 s, which ends before the fast clip
        // runs out at 0.5 s.
        for (size_t i = 2; i < 20000 * 2 && i < s.size(); i += 2) n += (s[i - 2] < 0) != (s[i] < 0);
        return n;
    };
    const int normal = crossings(mixOne(false, {2, 0, 3}));
    // 440 Hz crosses zero about 399 times in the window and 880 Hz about 798; the slack of 4
    // covers crossings at its two edges.
    EXPECT_NEAR(crossings(fast), 2 * normal, 4);
}

TEST(Mix, BusGainIsLimitedUnderTheCeiling) {
    // Three full-scale sources at once: far past full scale after the bus gain, yet no sample over the ceiling.
    test::Harness h;
    MixRecorder mix;
    AudioSystem::setBackend(&mix);
    // Three centred sources in step peak at 3 * 0.98 * 0.707 = 2.08, already 6.4 dB over full
    // scale before the bus gain, which is why more than 6 dB of limiting is expected below.
    for (int i = 0; i < 3; ++i) {
        auto* s = engine().create("Loud" + std::to_string(i))->addComponent<AudioSource>();
        s->clip = steadyClip("mix_loud", 0.98f);
        s->loop = true;
        s->play();
    }
    h.run(0.5);
    AudioSystem::setBackend(nullptr);
    const LoudnessFigures f = measureLoudness(mix.samples(), 2, mix.rate());
    EXPECT_LE(f.peakDb, kMixCeilingDb + 0.01);
    EXPECT_EQ(f.clipped, 0);
    EXPECT_LT(mix.deepestLimitDb(), -6.0f);
    EXPECT_GT(mix.limitedSamples(), 1000u);
    // A quiet source passes the limiter untouched, raised by the bus gain alone.
    test::Harness h2;
    // A fresh recorder, because the first one has already counted limited samples and the check
    // here is for exactly zero.
    MixRecorder quiet;
    AudioSystem::setBackend(&quiet);
    auto* s = engine().create("Soft")->addComponent<AudioSource>();
    s->clip = steadyClip("mix_soft", 0.05f);
    s->loop = true;
    s->play();
    h2.run(0.5);
    AudioSystem::setBackend(nullptr);
    EXPECT_EQ(quiet.limitedSamples(), 0u);
    // The centre pan scales the peak by cos 45 degrees: 0.05 * 0.707 = 0.0354, or -29.03 dB, and
    // the bus gain in decibels is added on top.
    const double wantPeak = 20 * std::log10(0.05 * std::cos(std::numbers::pi / 4)) + kMixBusGainDb;
    EXPECT_NEAR(measureLoudness(quiet.samples(), 2, quiet.rate()).peakDb, wantPeak, 0.1);
}

TEST(Mix, PausedAndFromLeaveGaps) {
    test::Harness h;
    MixRecorder mix;
    // Seconds from the start of the recording; the half second run below should leave 0.25 s, or
    // 11025 frames.
    mix.from = 0.25;
    AudioSystem::setBackend(&mix);
    auto* s = engine().create("Bed")->addComponent<AudioSource>();
    s->clip = steadyClip("mix_steady");
    s->loop = true;
    s->play();
    h.run(0.5);
    // Only what played after the window opened is kept.
    EXPECT_NEAR(static_cast<double>(mix.samples().size()) / 2 / mix.rate(), 0.25, 0.02);
    const size_t before = mix.samples().size();
    AudioSystem::setPaused(true);
    h.run(0.25);
    // The pause is global to the audio system, so it is lifted before the test ends.
    AudioSystem::setPaused(false);
    AudioSystem::setBackend(nullptr);
    double paused = 0;
    for (size_t i = before; i < mix.samples().size(); ++i) paused += std::fabs(mix.samples()[i]);
    // A quarter second is 22050 samples over two channels. Passing 20000 shows that the pause is
    // recorded as silence of its real length, not cut out of the mix.
    EXPECT_GT(mix.samples().size(), before + 20000);
    EXPECT_EQ(paused, 0.0) << "the global pause silences the mix";
}

// ---------------------------------------------------------------- command line

std::pair<int, std::string> runGame(const std::string& args) {
    std::error_code ec;
    // On Linux this link names the running test binary, so the game is looked for beside it
    // whatever the working directory is.
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre";
    std::pair<int, std::string> r{-1, ""};
    // The command goes through a shell: the quotes keep a path with spaces whole, and stderr is
    // folded into stdout so that error messages are captured too. Callers quote the paths inside
    // their own arguments.
    FILE* p = popen(("'" + bin.string() + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    // Reads to the end of the output before pclose, so the child is not left blocked on a full
    // pipe or writing to a closed one.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.second.append(buf.data(), n);
    const int st = pclose(p);
    // A child ended by a signal has no exit code and reports -1, the same as a command that could
    // not be started.
    r.first = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(MixCli, RecordsTheFarmsMixAndSaysHowLoud) {
    std::error_code ec;
    if (!fs::exists(fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre"))
        GTEST_SKIP() << "dusk-acre is not built next to the tests";
    test::TempDir dir;
    const fs::path wav = dir.path() / "mix.wav";
    // Three seconds of play with the window opening at 1 leave the 2.0 s looked for in the output.
    // The prefs live in the temporary folder, so the run has a file of its own.
    auto [code, out] = runGame("--headless --scene Game --seconds 3 --mix-from 1 --prefs '" +
                               (dir.path() / "prefs").string() + "' --record-mix '" + wav.string() + "'");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find(wav.string() + ": 2.0 s, integrated "), std::string::npos) << out;
    EXPECT_NE(out.find("LUFS"), std::string::npos) << out;
    EXPECT_NE(out.find("day_ambience"), std::string::npos) << "the loudest clips are listed: " << out;
    // Stereo, 16 bits, two seconds at 44.1 kHz (to a frame: the window opens with the frame that reaches 1 s).
    ASSERT_TRUE(fs::exists(wav));
    // A 44-byte header and 2 * 44100 frames of 4 bytes make 352844 bytes; the tolerance is one
    // sixtieth of a second, 2940 bytes, plus 8.
    EXPECT_NEAR(static_cast<double>(fs::file_size(wav)), 44 + 2 * 44100 * 4, 44100 * 4 / 60 + 8);

    auto [windowed, why] = runGame("--scene Game --record-mix '" + wav.string() + "'");
    EXPECT_EQ(windowed, 2);
    EXPECT_NE(why.find("--record-mix goes with --headless"), std::string::npos) << why;
    auto [bad, badWhy] = runGame("--headless --mix-from soon --record-mix x.wav");
    EXPECT_EQ(bad, 2);
    EXPECT_NE(badWhy.find("--mix-from needs a number"), std::string::npos) << badWhy;
    // The folder "no" was never created, so the file cannot be opened; the run is kept to 0.1 s
    // because only the failure matters.
    auto [unwritable, uw] =
        runGame("--headless --scene Game --seconds 0.1 --prefs '" + (dir.path() / "prefs").string() +
                "' --record-mix '" + (dir.path() / "no" / "mix.wav").string() + "'");
    EXPECT_EQ(unwritable, 2);
    EXPECT_NE(uw.find("cannot write"), std::string::npos) << uw;
}

}  // namespace
}  // namespace dusk
