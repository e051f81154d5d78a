// Screenshots, the font atlas, the UI scaling and the display check: no display needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Png.h"
#include "platform/desktop/Renderer.h"
#include "platform/draw/Font.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk::desktop {
namespace {

TEST(Png, WritesWhatWasDrawnTheRightWayUpAndOpaque) {
    test::TempDir dir;
    // Two rows as GL reads them: the first is the bottom one.
    const std::vector<uint8_t> px = {
        255, 0, 0,   10, 0,   255, 0,   20,  // bottom: red, green
        0,   0, 255, 30, 255, 255, 255, 0,   // top: blue, white
    };
    const auto file = dir.path() / "shots" / "deep" / "a.png";
    ASSERT_TRUE(writePng(file, 2, 2, px, true));
    int w = 0, h = 0, n = 0;
    uint8_t* back = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    const std::vector<uint8_t> got(back, back + 16);
    stbi_image_free(back);
    const std::vector<uint8_t> expected = {
        0,   0, 255, 255, 255, 255, 255, 255,  // top row first in the file
        255, 0, 0,   255, 0,   255, 0,   255,
    };
    EXPECT_EQ(got, expected);
}

TEST(Png, RefusesBadSizesAndUnwritablePlaces) {
    test::TempDir dir;
    EXPECT_FALSE(writePng(dir.path() / "a.png", 0, 4, {}, false));
    EXPECT_FALSE(writePng(dir.path() / "a.png", 4, 4, std::vector<uint8_t>(10), false));
    EXPECT_FALSE(writePng("/proc/no/such/place.png", 1, 1, std::vector<uint8_t>(4), false));
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    const struct {
        const char* text;
        std::vector<uint32_t> cps;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xB1", {0xF1}},             // ñ
        {"\xE2\x96\xB3", {0x25B3}},       // △
        {"\xF0\x9F\x8C\x99", {0x1F319}},  // four bytes
        {"\xC3", {0xFFFD}},               // cut short
        {"\x80x", {0xFFFD, 'x'}},         // a stray continuation byte
        {"\xE2(x", {0xFFFD, '(', 'x'}},   // a lead byte without its continuation keeps what follows
    };
    for (const auto& c : cases) {
        std::string_view s = c.text;
        std::vector<uint32_t> got;
        for (size_t i = 0; i < s.size();) got.push_back(nextCodepoint(s, i));
        EXPECT_EQ(got, c.cps) << c.text;
    }
}

TEST(Font, RasterisesTheSystemFont) {
    FontAtlas font;
    std::string error;
    if (!std::filesystem::exists(FontAtlas::defaultFontPath()))
        GTEST_SKIP() << "no system font (scripts/setup installs it)";
    ASSERT_TRUE(font.load(FontAtlas::defaultFontPath(), 40, error)) << error;
    ASSERT_TRUE(font.loaded());
    const FontAtlas::Glyph& a = font.glyph('A');
    EXPECT_GT(a.x1, a.x0);
    EXPECT_GT(a.advance, 0);
    // The glyph's atlas rectangle has ink in it.
    int ink = 0;
    for (int y = static_cast<int>(a.v0 * font.height); y < static_cast<int>(a.v1 * font.height); ++y)
        for (int x = static_cast<int>(a.u0 * font.width); x < static_cast<int>(a.u1 * font.width); ++x)
            ink += font.alpha[y * font.width + x] > 128;
    EXPECT_GT(ink, 20);
    EXPECT_FLOAT_EQ(font.measure("AA", 20), 2 * font.measure("A", 20));
    EXPECT_FLOAT_EQ(font.measure("A", 40), 2 * font.measure("A", 20));
    EXPECT_GT(font.measure("W", 20), font.measure("i", 20));  // proportional, not fixed width
    // The symbols the pad prompts use are in the atlas; a missing one falls back to '?'.
    EXPECT_NE(&font.glyph(0x25B3), &font.glyph('?'));
    EXPECT_EQ(font.glyph(0x4E00).advance, font.glyph('?').advance);
    EXPECT_FALSE(font.load("/no/such/font.ttf", 40, error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

TEST(UiScale, TheCanvasFillsTheWindowAtTheReferenceScaleThatFits) {
    // The reference 1280x720 fits whole; the canvas grows the other way to the window's edges.
    const struct {
        int w, h;
        float scale, canvasW, canvasH;
    } cases[] = {
        {1280, 720, 1, 1280, 720},
        {1920, 1080, 1.5f, 1280, 720},
        {1280, 1024, 1, 1280, 1024},
        {2560, 720, 1, 2560, 720},
        {640, 360, 0.5f, 1280, 720},
        {1024, 768, 0.8f, 1280, 960},
        // Upright: the short side shows the reference's short side, so the UI stays readable.
        {390, 844, 390 / 720.0f, 720, 844 * 720 / 390.0f},
        {720, 1280, 1, 720, 1280},
    };
    for (const auto& c : cases) {
        float s, ox, oy;
        Renderer::uiTransform(c.w, c.h, s, ox, oy);
        EXPECT_FLOAT_EQ(s, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(ox, 0) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(oy, 0) << c.w << "x" << c.h;
        const UiScreenMap m = uiScreenMap(c.w, c.h);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.canvasWidth, c.canvasW, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(m.canvasHeight, c.canvasH, 0.01f) << c.w << "x" << c.h;
    }
}

TEST(DisplayCheck, NoDisplayVariableMeansNoWindow) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    const std::string savedX = x ? x : "", savedWl = wl ? wl : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(Desktop::displayAvailable());
    setenv("DISPLAY", ":57", 1);
    EXPECT_TRUE(Desktop::displayAvailable());
    setenv("DISPLAY", "", 1);
    EXPECT_FALSE(Desktop::displayAvailable());
    if (x)
        setenv("DISPLAY", savedX.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (wl) setenv("WAYLAND_DISPLAY", savedWl.c_str(), 1);
}

}  // namespace
}  // namespace dusk::desktop
