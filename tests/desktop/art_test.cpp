// Our pixel art and sound recipes: parsing, atlas packing, synthesis, and the
// shipped asset files themselves. No display or sound device needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/render/PixelArt.h"
#include "platform/render/Sprite.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"

namespace dusk::desktop {
namespace {

// The palette stands before both sprites and serves both. The second sprite gives neither pivot
// nor scale, which is how the defaults get tested.
const char* kTwoSprites = R"(# a comment
palette
. 00000000
r ff0000
g 00ff0080

sprite dot
pivot 0.25 0.5
ppu 8
rows
.r.
rgr
end

sprite bar
rows
gg
end
)";

TEST(PixelArt, ParsesSpritesWithASharedPalette) {
    const PixelArtResult r = parsePixelArt(kTwoSprites);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.images.size(), 2u);
    const PixelImage& dot = r.images[0];
    EXPECT_EQ(dot.name, "dot");
    EXPECT_EQ(dot.width, 3);
    EXPECT_EQ(dot.height, 2);
    EXPECT_EQ(dot.pivot, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(dot.pixelsPerUnit, 8);
    ASSERT_EQ(dot.rgba.size(), 3u * 2 * 4);
    // Rows are stored top first with four bytes to a pixel: (1, 1) in the 3-wide dot starts at
    // byte (1 * 3 + 1) * 4 = 16. The bytes become ints so that failures print numbers, not
    // characters.
    auto px = [&](const PixelImage& im, int x, int y) {
        const uint8_t* p = &im.rgba[(y * im.width + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(dot, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));       // transparent
    EXPECT_EQ(px(dot, 1, 0), (std::array<int, 4>{255, 0, 0, 255}));   // RRGGBB is opaque
    EXPECT_EQ(px(dot, 1, 1), (std::array<int, 4>{0, 255, 0, 0x80}));  // RRGGBBAA keeps its alpha
    // The second sprite takes the defaults.
    EXPECT_EQ(r.images[1].pivot, (Vec2{0.5f, 0.0f}));
    EXPECT_EQ(r.images[1].pixelsPerUnit, 16);
}

TEST(PixelArt, BadInputIsReportedByLineAndSkipped) {
    const struct {
        const char* text;
        const char* error;  // part of the message
        size_t images;
    } cases[] = {
        {"palette\na ff0000\nsprite s\nrows\naa\naaa\nend\n", "s:6: row is 3 wide", 0},
        {"palette\na ff0000\nsprite s\nrows\nab\nend\n", "s:5: colour 'b' is not in the palette", 0},
        {"palette\na ff00\n", "s:2: bad colour", 0},
        {"palette\na ff0000\nsprite s\nrows\naa\n", "missing its \"end\"", 0},
        {"sprite\n", "s:1: \"sprite\" needs one name", 0},
        {"palette\na ff0000\nsprite s\nrows\nend\n", "has no rows", 0},
        {"wobble\n", "s:1: unexpected \"wobble\"", 0},
        {"palette\na ff0000\nsprite bad\nrows\nab\nend\nsprite good\nrows\naa\nend\n", "not in the palette", 1},
    };
    for (const auto& c : cases) {
        // The second argument is the name put before the line number in each message, hence the
        // "s:" in the expected texts.
        const PixelArtResult r = parsePixelArt(c.text, "s");
        ASSERT_FALSE(r.errors.empty()) << c.text;
        // Only the first error is compared, so follow-on errors from the same bad input are
        // allowed.
        EXPECT_NE(r.errors.front().find(c.error), std::string::npos) << r.errors.front();
        EXPECT_EQ(r.images.size(), c.images) << c.text;
    }
}

TEST(Atlas, PacksWithoutOverlapInsideTheWidth) {
    std::vector<std::pair<int, int>> sizes = {{16, 16}, {32, 48}, {8, 24}, {100, 10}, {16, 16}, {60, 60}, {1, 1}};
    // Widths from 5 to 21 and heights from 3 to 31, produced by arithmetic instead of a random
    // source, so a failure repeats exactly.
    for (int i = 0; i < 40; ++i) sizes.push_back({5 + i % 17, 3 + (i * 7) % 29});
    std::vector<AtlasSlot> slots;
    // Packs into a width of 128 with 2 pixels of padding; the return value is the height used.
    const int h = packAtlas(sizes, 128, 2, slots);
    ASSERT_GT(h, 0);
    // Slots come back in the order of the input, whatever order the packer works in, so slot i is
    // compared with size i.
    ASSERT_EQ(slots.size(), sizes.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        const AtlasSlot& a = slots[i];
        EXPECT_EQ(a.w, sizes[i].first);
        EXPECT_EQ(a.h, sizes[i].second);
        // The padding also applies along the atlas's outer edges, on all four sides.
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.w + 2, 128);
        EXPECT_LE(a.y + a.h + 2, h);
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const AtlasSlot& b = slots[j];
            // Apart by at least the padding on some axis.
            const bool apart =
                a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(Atlas, TooWideOrEmpty) {
    std::vector<AtlasSlot> slots;
    // 200 + 2 + 2 is more than 128, and a piece that cannot fit makes the whole call return -1.
    EXPECT_EQ(packAtlas({{200, 4}}, 128, 2, slots), -1);
    // 2 + 124 + 2 fills the width exactly, and the height is 2 + 4 + 2 = 8.
    EXPECT_EQ(packAtlas({{124, 4}}, 128, 2, slots), 8);  // exactly fits with its padding
    EXPECT_EQ(packAtlas({}, 128, 2, slots), 0);
}

SoundRecipe recipe(const char* text) {
    SoundRecipeResult r = parseSoundRecipes(text);
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.recipes.size(), 1u);
    // Calling front() on an empty list is undefined, so a failed parse yields a default recipe and
    // the test goes on to report its own failures.
    return r.recipes.empty() ? SoundRecipe{} : r.recipes.front();
}

TEST(Synth, ParsesSettingsAndLayers) {
    const SoundRecipe s = recipe(
        "sound hum\nlength 0.5\nrate 8000\nloop\n"
        "layer square freq 200 to 100 gain 0.3 start 0.1 stop 0.4 attack 0.02 decay 0.1 release 0.05 duty 0.25\n"
        "layer noise gain 0.1 lowpass 500 highpass 50 seed 4 vibrato 3 0.1 tremolo 2 0.5\n");
    EXPECT_EQ(s.name, "hum");
    EXPECT_FLOAT_EQ(s.length, 0.5f);
    EXPECT_EQ(s.rate, 8000);
    EXPECT_TRUE(s.loop);
    ASSERT_EQ(s.layers.size(), 2u);
    const SynthLayer& a = s.layers[0];
    EXPECT_EQ(a.wave, SynthLayer::Wave::Square);
    EXPECT_FLOAT_EQ(a.freq, 200);
    // "200 to 100" fills two fields, the frequency at the start of the layer and the one it slides
    // to.
    EXPECT_FLOAT_EQ(a.freqEnd, 100);
    EXPECT_FLOAT_EQ(a.start, 0.1f);
    EXPECT_FLOAT_EQ(a.stop, 0.4f);
    EXPECT_FLOAT_EQ(a.duty, 0.25f);
    const SynthLayer& b = s.layers[1];
    EXPECT_EQ(b.wave, SynthLayer::Wave::Noise);
    EXPECT_FLOAT_EQ(b.lowpass, 500);
    EXPECT_EQ(b.seed, 4u);
    // Vibrato and tremolo each take two numbers, the rate first and then the depth.
    EXPECT_FLOAT_EQ(b.vibratoRate, 3);
    EXPECT_FLOAT_EQ(b.tremoloDepth, 0.5f);
}

TEST(Synth, BadLinesAreReportedAndTheRestKept) {
    const SoundRecipeResult r = parseSoundRecipes(
        "length 1\n"
        "sound a\nlayer kazoo\nlayer sine freq\nlayer sine gain 0.5 wobble 3\nlayer sine freq 0\nlength 900\n"
        "layer sine freq 300\n",
        "f.sound");
    ASSERT_EQ(r.recipes.size(), 1u);
    // A layer with one bad setting is dropped whole: "sine gain 0.5 wobble 3" is lost despite its
    // valid gain. Of the five layer lines, just the final 300 Hz one remains.
    EXPECT_EQ(r.recipes[0].layers.size(), 1u);
    const std::vector<std::string> expected = {
        "f.sound:1: \"length\" outside a sound", "f.sound:3: unknown wave \"kazoo\"",
        "f.sound:4: \"freq\" needs a number",    "f.sound:5: unknown layer setting \"wobble\"",
        "f.sound:6: freq must be positive",      "f.sound:7: unexpected \"length 900\"",
    };
    // Compares the complete list, so the order, the count and the wording of the messages are all
    // fixed. The stray first "length" is reported without creating a sound.
    EXPECT_EQ(r.errors, expected);
}

TEST(Synth, RendersTheRightLengthPitchAndWindow) {
    // Attack and release are zero so that no ramp softens the edges; the layer holds its full gain
    // from its first sample to its last.
    SoundRecipe s =
        recipe("sound t\nlength 1\nrate 8000\nlayer sine freq 100 gain 0.5 start 0.25 attack 0 release 0\n");
    const std::vector<float> pcm = renderSound(s);
    ASSERT_EQ(pcm.size(), 8000u);
    // Silent before the layer starts.
    for (size_t i = 0; i < 2000; ++i) ASSERT_EQ(pcm[i], 0.0f) << i;
    // 100 Hz over 0.75 s: 75 cycles, two zero crossings each.
    int crossings = 0;
    // Starts at 2001 so that the first pair compared already lies inside the sounding part.
    for (size_t i = 2001; i < pcm.size(); ++i)
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 150, 2);
    // One cycle takes 80 samples, so a sample falls on the crest and the peak can be held close to
    // the gain of 0.5.
    const float peak = *std::max_element(pcm.begin(), pcm.end());
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(Synth, LoudMixesAreScaledNotClipped) {
    // Two identical square waves in step add up to 2.0. The whole mix is then scaled to peak at
    // 0.98, where plain clipping would have left 1.0.
    SoundRecipe s = recipe("sound loud\nlength 0.2\nlayer square freq 50 gain 1\nlayer square freq 50 gain 1\n");
    const std::vector<float> pcm = renderSound(s);
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.98f, 1e-4f);
}

TEST(Synth, NoiseIsRepeatableBySeed) {
    const char* text = "sound n\nlength 0.1\nlayer noise gain 0.5 seed 3\n";
    // Each side parses and renders afresh, and the samples must match exactly, with no tolerance.
    EXPECT_EQ(renderSound(recipe(text)), renderSound(recipe(text)));
    EXPECT_NE(renderSound(recipe(text)), renderSound(recipe("sound n\nlength 0.1\nlayer noise gain 0.5 seed 4\n")));
}

TEST(ShippedArt, LoadsWithoutErrorsAndHasWhatTheGameDraws) {
    // Log lines are kept for the failure message below, and clearing them first makes front() the
    // first complaint of this load, not one from an earlier test.
    LogSink::captureOnly(true);
    LogSink::clear();
    // Fills the asset registry that the lookups below search, so it has to come first.
    const ArtCounts n = loadArtAssets(assetsDir());
    EXPECT_EQ(n.errors, 0) << (LogSink::lines().empty() ? "" : LogSink::lines().front());
    // Lower bounds, so adding art does not break the test.
    EXPECT_GE(n.sprites, 20);
    EXPECT_GE(n.clips, 4);
    for (const char* tile : {"grass", "dirt", "tilled_soil", "path", "stone", "wood_floor", "water", "cabin_wall"}) {
        const Sprite* s = Assets::find<Sprite>(tile);
        ASSERT_NE(s, nullptr) << tile;
        EXPECT_EQ(s->width, 16) << tile;
        EXPECT_EQ(s->height, 16) << tile;
        // Ground and walls are solid: no see-through pixel.
        for (size_t i = 3; i < s->pixels.size(); i += 4) ASSERT_EQ(s->pixels[i], 255) << tile;
    }
    for (const char* thing : {"farmer", "crow", "tree", "lantern"}) {
        const Sprite* s = Assets::find<Sprite>(thing);
        ASSERT_NE(s, nullptr) << thing;
        // A pivot height of 0 is the picture's bottom edge, the same as the default pivot of a
        // sprite that names none.
        EXPECT_EQ(s->pivot.y, 0.0f) << thing << " stands on its base";
    }
    const AudioClip* amb = Assets::find<AudioClip>("night_ambience");
    ASSERT_NE(amb, nullptr);
    // The stored length in seconds and the sample count must agree, or playback and the clip's
    // reported end would drift apart.
    EXPECT_EQ(amb->samples.size(), static_cast<size_t>(amb->length * amb->sampleRate));
    // Undoes the capture, which is a global setting of the log.
    LogSink::captureOnly(false);
}

}  // namespace
}  // namespace dusk::desktop
