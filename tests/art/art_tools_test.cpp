// The art pipeline's own tools: PNG and WAV files that other programs read,
// the contact sheet, the sound figures, and the shipped set's health.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/audio/SoundSynth.h"
#include "platform/render/PixelArt.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/ArtTools.h"
#include "platform/scenes/SceneFile.h"
#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

// PNG stores its numbers with the highest byte first.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
// WAV stores the lowest byte first, so the loop starts from the last of the n bytes: 0x22 0x56
// gives 0x5622, which is 22050.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// Reads back our stored-deflate PNG: the pixels must come out as they went in.
std::vector<uint8_t> pixelsOf(const std::vector<uint8_t>& png, int& w, int& h) {
    // The width follows the 8-byte signature and the header chunk's 4-byte length and 4-byte type,
    // at offset 16; the height comes right after it.
    w = static_cast<int>(be32(png, 16));
    h = static_cast<int>(be32(png, 20));
    size_t at = 33;  // past the signature and IHDR
    std::vector<uint8_t> z;
    while (at + 8 <= png.size()) {
        const uint32_t len = be32(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The compressed stream may be split over several chunks, so their contents are joined
        // before decoding.
        if (type == "IDAT") z.insert(z.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
        // The 12 bytes are the chunk's length, type and checksum, which len does not include.
        at += 12 + len;
    }
    std::vector<uint8_t> raw;
    // Skips the two-byte zlib header.
    size_t p = 2;
    for (bool last = false; !last;) {
        last = z[p] & 1;
        // A stored block has one header byte, whose lowest bit marks the last block, then a
        // two-byte length and its complement. The data therefore starts 5 bytes in. Compressed
        // blocks are not understood here.
        const size_t n = z[p + 1] | (z[p + 2] << 8);
        raw.insert(raw.end(), z.begin() + p + 5, z.begin() + p + 5 + n);
        p += 5 + n;
    }
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y) {
        // Each row is one filter byte followed by w * 4 colour bytes; filter 0 means the pixels
        // are stored unchanged, so the rest can be copied as it is.
        EXPECT_EQ(raw[y * (w * 4 + 1)], 0);
        px.insert(px.end(), raw.begin() + y * (w * 4 + 1) + 1, raw.begin() + (y + 1) * (w * 4 + 1));
    }
    return px;
}

TEST(ArtFiles, PngKeepsEveryPixelAcrossDeflateBlocks) {
    // 200x100 RGBA is 80100 raw bytes: two stored blocks.
    RgbaImage img{200, 100, {}};
    // A row is 200 * 4 = 800 bytes, so i / 800 adds the row number to the pattern and a misplaced
    // row shows up.
    for (int i = 0; i < 200 * 100 * 4; ++i) img.rgba.push_back(static_cast<uint8_t>(i * 7 + i / 800));
    const auto png = encodePng(img);
    ASSERT_GT(png.size(), 40u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // The closing chunk is empty, so its type sits just before the final 4-byte checksum.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    int w = 0, h = 0;
    EXPECT_EQ(pixelsOf(png, w, h), img.rgba);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
}

TEST(ArtFiles, WavHeaderAndSamples) {
    const std::vector<float> s = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f};
    const auto wav = encodeWav(s, 22050);
    // A 44-byte header and five samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 54 - 8 = 46.
    EXPECT_EQ(le(wav, 4, 4), 36u + 10u);
    EXPECT_EQ(le(wav, 22, 2), 1u);  // mono
    EXPECT_EQ(le(wav, 24, 4), 22050u);
    EXPECT_EQ(le(wav, 40, 4), 10u);
    // Samples are scaled by 32767 and rounded, so 0.5 becomes 16383.5 and then 16384, and -1
    // becomes -32767 rather than -32768.
    const std::array<int16_t, 5> want = {0, 32767, -32767, 16384, 32767};  // past full scale is held at it
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(static_cast<int16_t>(le(wav, 44 + 2 * i, 2)), want[i]) << i;
}

TEST(ArtFiles, SoundFigures) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        double peak, rms;
        int clipped;
        double jump;
    };
    std::vector<float> sine(22050);
    // At 441 Hz a cycle takes exactly 50 samples, so the second holds whole cycles and loops
    // without a jump.
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = 0.5f * std::sin(6.2831853f * 441 * i / 22050.0f);
    // Silence has no logarithm and reports the floor of -120 dB. The ramp peaks at 0.4, which is
    // -7.96 dB; its wrap from 0.4 to 0 is 0.4, and taking off the usual step of 0.1 leaves a jump
    // of 0.3. The square wave's wrap equals its normal step, so its jump is 0.
    const Case cases[] = {
        {"silence", std::vector<float>(100, 0.0f), -120, -120, 0, 0},
        {"full-scale square", {1, -1, 1, -1}, 0, 0, 4, 0},
        {"ramp that jumps back", {0, 0.1f, 0.2f, 0.3f, 0.4f}, -7.96, -12.22, 0, 0.3},
        {"half sine", sine, -6.02, -9.03, 0, 0},
    };
    for (const Case& c : cases) {
        const SoundFigures f = measureSound(c.samples, 22050);
        EXPECT_NEAR(f.peakDb, c.peak, 0.05) << c.what;
        EXPECT_NEAR(f.rmsDb, c.rms, 0.05) << c.what;
        EXPECT_EQ(f.clipped, c.clipped) << c.what;
        EXPECT_NEAR(f.loopJump, c.jump, 0.01) << c.what;
    }
}

TEST(ArtFormats, ErrorsNameFileAndLine) {
    struct Case {
        bool sprite;
        const char* text;
        const char* error;
    };
    // Line numbers count from 1 and include blank lines, as the "length" case shows. A missing
    // "end" is reported at the last line of the text.
    const Case cases[] = {
        {true, "palette\na ff0000\nsprite s\nrows\naa\na\nend\n", "t.sprites:6: row is 1 wide, the sprite is 2"},
        {true, "palette\na ff0000\nsprite s\nrows\nab\nend\n", "t.sprites:5: colour 'b' is not in the palette"},
        {true, "palette\na red\n", "t.sprites:2: bad colour \"red\""},
        {true, "palette\na ff0000\nsprite s\nrows\naa\n", "t.sprites:5: sprite \"s\" is missing its \"end\""},
        {false, "sound s\nlayer hum\n", "t.sound:2: unknown wave \"hum\""},
        {false, "\n\nlength 2\n", "t.sound:3: \"length\" outside a sound"},
        {false, "sound s\nlayer sine gain\n", "t.sound:2: \"gain\" needs a number"},
        {false, "sound s\nlayer sine freq 0\n", "t.sound:2: freq must be positive"},
    };
    for (const Case& c : cases) {
        const auto errors =
            c.sprite ? parsePixelArt(c.text, "t.sprites").errors : parseSoundRecipes(c.text, "t.sound").errors;
        // Stops here when there is no error, since front on an empty list is undefined.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors.front(), c.error) << c.text;
    }
}

TEST(ArtSet, EveryShippedRecipeRendersTheSameSamplesTwiceAndIsNotClipped) {
    int recipes = 0;
    for (auto& e : fs::directory_iterator(assetsDir() / "sounds")) {
        std::ifstream f(e.path());
        const std::string text((std::istreambuf_iterator<char>(f)), {});
        const auto r = parseSoundRecipes(text, e.path().filename().string());
        // The message after << is evaluated only when the check fails, so front is never called on
        // an empty list.
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        for (const SoundRecipe& rec : r.recipes) {
            ++recipes;
            // Two separate renders must match sample for sample, which rules out noise that
            // depends on earlier calls.
            const auto a = renderSound(rec), b = renderSound(rec);
            EXPECT_EQ(a, b) << rec.name;
            const SoundFigures fig = measureSound(a, rec.rate);
            EXPECT_EQ(fig.clipped, 0) << rec.name;
            // -0.9 dB is about 0.90 of full scale, so some headroom must remain.
            EXPECT_LT(fig.peakDb, -0.9) << rec.name << " peaks at " << fig.peakDb << " dBFS";
        }
    }
    // Without this an empty sounds folder would pass, because the loop would check nothing.
    EXPECT_GT(recipes, 50);
}

TEST(ArtSet, ContactSheetShowsEverySpriteAndFindsMissingFrames) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "sprites");
    fs::create_directories(dir.path() / "animations");
    // A 2x2 sprite of pure red, easy to count in the finished sheet.
    std::ofstream(dir.path() / "sprites" / "a.sprites") << "palette\nr ff0000\nsprite red\nrows\nrr\nrr\nend\n";
    std::ofstream(dir.path() / "animations" / "blink.json")
        << R"({"states": [{"name": "on", "frames": ["red", "gone"]}]})";
    RgbaImage sheet;
    std::vector<std::string> problems;
    std::string error;
    ASSERT_TRUE(buildContactSheet(dir.path(), sheet, problems, error)) << error;
    // The missing frame is a reported problem, not a failure: the sheet is still built.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "blink.on: no sprite \"gone\"");
    int red = 0, magenta = 0;
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        const uint8_t* p = &sheet.rgba[i];
        // Each comparison adds 1 or 0. Alpha is not looked at.
        red += p[0] == 255 && p[1] == 0 && p[2] == 0;
        magenta += p[0] == 255 && p[1] == 0 && p[2] == 255;
    }
    // The sprite drawn once alone and once as a frame, each scaled up whole; the missing frame in magenta.
    EXPECT_EQ(red, 2 * (2 * 6) * (2 * 6));
    // The sheet enlarges six times: the red sprite covers 12 * 12 = 144 pixels and appears twice,
    // giving 288, while a missing frame takes a 16x16 square, giving 96 * 96 = 9216.
    EXPECT_EQ(magenta, (16 * 6) * (16 * 6));
}

// The command line: a contact sheet and a WAV file, or a clear error and code 2.
struct CliRun {
    int code;
    std::string out;
};
CliRun run(const std::string& args) {
    std::error_code ec;
    // The program is looked for beside the running test binary, so the working directory does not
    // matter.
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre";
    CliRun r{-1, ""};
    // Error output is merged into the same pipe so that the tests can read the messages. The
    // arguments go through the shell, so callers quote their own paths.
    FILE* p = popen(("'" + bin.string() + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int st = pclose(p);
    // -1 stands for a program that did not exit normally, and also for a pipe that could not be
    // opened.
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(ArtCli, ContactSheetAndRenderSound) {
    std::error_code ec;
    if (!fs::exists(fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre"))
        GTEST_SKIP() << "dusk-acre is not built next to the tests";
    test::TempDir dir;
    const fs::path png = dir.path() / "sheet.png", wav = dir.path() / "caw.wav";
    CliRun sheet = run("--contact-sheet '" + png.string() + "'");
    EXPECT_EQ(sheet.code, 0) << sheet.out;
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 100000u);

    CliRun sound = run("--render-sound crow_caw '" + wav.string() + "'");
    EXPECT_EQ(sound.code, 0) << sound.out;
    EXPECT_NE(sound.out.find("crow_caw: 0.700 s, peak "), std::string::npos) << sound.out;
    // 0.7 s at 22050 samples a second is 15435 samples of two bytes, after the 44-byte header.
    EXPECT_EQ(fs::file_size(wav), 44u + 2u * 15435u);

    // A near miss must fail and also suggest the existing name.
    CliRun typo = run("--render-sound crow_cow '" + wav.string() + "'");
    EXPECT_EQ(typo.code, 2);
    EXPECT_NE(typo.out.find("no sound \"crow_cow\""), std::string::npos) << typo.out;
    EXPECT_NE(typo.out.find("did you mean \"crow_caw\""), std::string::npos) << typo.out;

    CliRun half = run("--render-sound crow_caw");
    EXPECT_EQ(half.code, 2);
    EXPECT_NE(half.out.find("--render-sound needs a sound name and a WAV file"), std::string::npos) << half.out;

    // The folder "no" was never created, so the file cannot be opened for writing.
    CliRun unwritable = run("--contact-sheet '" + (dir.path() / "no" / "such.png").string() + "'");
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_NE(unwritable.out.find("cannot write"), std::string::npos) << unwritable.out;
}

}  // namespace
}  // namespace dusk

namespace dusk {
namespace {
TEST(ArtSet, PcmCacheGivesTheRenderedSamplesAndFollowsTheRecipe) {
    test::TempDir dir;
    // at(0) throws when the text yields no recipe, so a parsing mistake ends the test here.
    auto recipe = [](const char* text) { return parseSoundRecipes(text).recipes.at(0); };
    const SoundRecipe a = recipe("sound s\nlength 0.2\nlayer noise gain 0.3 decay 0.05 seed 4\n");
    // Differs from the first recipe only in its seed, so the cache must tell entries apart by
    // content and not by the name "s".
    const SoundRecipe b = recipe("sound s\nlength 0.2\nlayer noise gain 0.3 decay 0.05 seed 5\n");
    const auto fresh = renderSoundCached(a, dir.path());
    EXPECT_EQ(fresh, renderSound(a));
    // Counting the folder's files shows that the first call stored one entry.
    ASSERT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(renderSoundCached(a, dir.path()), fresh);           // read back
    EXPECT_EQ(renderSoundCached(b, dir.path()), renderSound(b));  // another seed: another entry
    // The repeated request for the first recipe added no file; only the second recipe did.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    // A damaged entry (wrong size) is rendered again, never played.
    for (auto& e : fs::directory_iterator(dir.path())) std::ofstream(e.path(), std::ios::trunc) << "junk";
    // Four bytes of junk cannot hold 0.2 s of samples, so the size gives the damage away and the
    // samples are rendered afresh.
    EXPECT_EQ(renderSoundCached(a, dir.path()), fresh);
    // No cache folder at all: rendered each time.
    EXPECT_EQ(renderSoundCached(a, {}), fresh);
}
}  // namespace
}  // namespace dusk
