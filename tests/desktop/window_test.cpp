// What the renderer draws, read back from a real (hidden) window. These need a
// display: without one (CI) they are skipped; under Xvfb they run.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop/Desktop.h"
#include "platform/display/Display.h"
#include "platform/render/Render.h"
#include "support/Harness.h"

namespace dusk::desktop {
namespace {

// Sprites are cached by name, so a second call with the same name returns the first sprite and
// ignores its columns and height; use a new name for a new pattern. The width in world units is
// columns divided by height: one column at height 8 is 1/8 unit wide, 32 columns at height 32 are
// one unit wide.
const Sprite* solid(const std::string& name, std::vector<std::array<uint8_t, 3>> columns, int height = 8) {
    if (const Sprite* s = Assets::find<Sprite>(name)) return s;
    const int w = static_cast<int>(columns.size());
    std::vector<uint8_t> px;
    for (int y = 0; y < height; ++y)
        for (auto c : columns) px.insert(px.end(), {c[0], c[1], c[2], 255});
    // One world unit tall, standing on its base.
    return static_cast<const Sprite*>(Assets::add(
        std::make_unique<Sprite>(name, w, height, std::move(px), Vec2{0.5f, 0.0f}, static_cast<float>(height))));
}

class WindowTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the tests may use desk without
    // checking that it opened.
    void SetUp() override {
        if (!Desktop::displayAvailable()) GTEST_SKIP() << "no display";
        DesktopConfig c;
        c.width = 320;
        c.height = 180;
        c.hidden = true;
        c.vsync = false;
        std::string error;
        if (!desk.open(c, error)) GTEST_SKIP() << error;
        GameObject* cam = h.engine->create("Camera");
        // The camera stands 4 units in front of the z = 0 plane, so a larger z is farther away.
        // Sprites stand on their base, which is why most are placed at y = -0.5: their middle then
        // falls on the window's centre, pixel (160, 90).
        cam->localPosition = {0, 0, -4};
        cam->addComponent<FollowCamera>()->fieldOfView = 60;
        // The ambient light is static state that outlives the fixture, and some tests darken it,
        // so it is set again here for each test.
        RenderSettings::setAmbientLight(Color::white());
    }
    SpriteRenderer* sprite(const Sprite* s, Vec3 at, int order = 0) {
        GameObject* o = h.engine->create(s->name());
        o->localPosition = at;
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = s;
        sr->sortingOrder = order;
        return sr;
    }
    // Draws a new frame on each call, so a change to the scene or the light shows in the next
    // read. y counts down from the top of the window: at 320x180, y = 90 is row 180 - 1 - 90 = 89
    // of the pixels read back, four bytes to a pixel.
    std::array<int, 3> pixel(int x, int y) {
        desk.renderOnly(*h.engine);
        const auto px = desk.readPixels();
        const int row = desk.height() - 1 - y;  // read back bottom row first
        const uint8_t* p = &px[(row * desk.width() + x) * 4];
        return {p[0], p[1], p[2]};
    }
    test::Harness h;
    Desktop desk;
};

constexpr std::array<uint8_t, 3> kRed{230, 20, 20}, kBlue{20, 20, 230}, kGreen{20, 230, 20};

TEST_F(WindowTest, SpriteColourTimesTheAmbientLight) {
    sprite(solid("t_red", {kRed}), {0, -0.5f, 0});
    const auto c = pixel(160, 90);
    EXPECT_NEAR(c[0], 230, 3);
    EXPECT_NEAR(c[1], 20, 3);
    // Half the ambient light halves the red channel: 230 * 0.5 = 115.
    RenderSettings::setAmbientLight({0.5f, 0.5f, 0.5f, 1});
    const auto d = pixel(160, 90);
    EXPECT_NEAR(d[0], 115, 6);
}

TEST_F(WindowTest, NegativeScaleFlipsTheSprite) {
    SpriteRenderer* sr = sprite(solid("t_redblue", {kRed, kBlue}), {0, -0.5f, 0});
    // Two columns at height 8 make a quarter unit, stretched here to two units around the centre.
    // x = 130 lies left of the centre at 160, so it reads the first column, and the second once
    // the scale is negative.
    sr->gameObject()->localScale = {8, 1, 1};
    auto left = pixel(130, 90);
    EXPECT_GT(left[0], 150);
    sr->gameObject()->localScale = {-8, 1, 1};
    left = pixel(130, 90);
    EXPECT_GT(left[2], 150);
    EXPECT_LT(left[0], 60);
}

TEST_F(WindowTest, NearerSpritesCoverFartherOnesThenDrawOrderDecides) {
    // Registered near first, far second: depth still wins.
    sprite(solid("t_blue", {kBlue}), {0, -0.5f, 0});
    sprite(solid("t_red", {kRed}), {0, -1.0f, 3});
    EXPECT_GT(pixel(160, 90)[2], 150);
    // At the same depth the higher sorting order is on top, whatever the registration order.
    sprite(solid("t_green", {kGreen}), {0, -0.5f, -1}, 1);
    // At z = -1 this pair is nearer than both earlier sprites, so depth settles nothing between
    // the two and only the sorting order is tested.
    sprite(solid("t_red", {kRed}), {0, -0.5f, -1}, 0);
    EXPECT_GT(pixel(160, 90)[1], 150);
}

TEST_F(WindowTest, PointLightsBrightenWhatIsNearThemOnly) {
    RenderSettings::setAmbientLight(Color::black());
    sprite(solid("t_white", {{255, 255, 255}}), {0, -0.5f, 0});
    EXPECT_LT(pixel(160, 90)[0], 10);
    GameObject* l = h.engine->create("Lamp");
    // With black ambient light, whatever shows comes from this lamp, half a unit in front of a
    // white sprite and well inside its range of 3.
    l->localPosition = {0, 0, -0.5f};
    auto* light = l->addComponent<Light>();
    light->range = 3;
    light->color = {1, 0.5f, 0.25f, 1};
    const auto lit = pixel(160, 90);
    EXPECT_GT(lit[0], 120);
    EXPECT_GT(lit[0], lit[1]);  // the light's colour shows
    EXPECT_GT(lit[1], lit[2]);
    l->localPosition = {20, 0, 0};  // out of range
    EXPECT_LT(pixel(160, 90)[0], 10);
}

TEST_F(WindowTest, TheWorldIsDrawnAtItsOwnPixelSizeThenScaledUpWhole) {
    // Thin stripes: at four window pixels per world pixel every 4x4 block is one colour.
    std::vector<std::array<uint8_t, 3>> stripes;
    for (int i = 0; i < 32; ++i) stripes.push_back(i % 2 ? kBlue : kRed);
    sprite(solid("t_stripes", stripes, 32), {0, -0.5f, 0})->gameObject()->localScale = {2, 1, 1};
    desk.renderer().worldPixelScale = 4;
    desk.renderOnly(*h.engine);
    const auto px = desk.readPixels();
    // Reads from one saved frame; pixel() would draw the scene again for each read.
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[((desk.height() - 1 - y) * desk.width() + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    bool red = false, blue = false;
    // 120 and 88 are multiples of 4, so each block read lines up with one enlarged world pixel. A
    // start off that grid would straddle two of them.
    for (int bx = 120; bx < 200; bx += 4)
        for (int dx = 0; dx < 4; ++dx)
            for (int dy = 0; dy < 4; ++dy) {
                EXPECT_EQ(at(bx + dx, 88 + dy), at(bx, 88)) << bx + dx << "," << 88 + dy;
                red |= at(bx, 88)[0] > 150;
                blue |= at(bx, 88)[2] > 150;
            }
    EXPECT_TRUE(red && blue) << "the stripes are still there, only coarser";
    desk.renderer().worldPixelScale = 0;
}

TEST_F(WindowTest, ScreenshotWritesAPng) {
    sprite(solid("t_red", {kRed}), {0, -0.5f, 0});
    test::TempDir dir;
    desk.renderOnly(*h.engine);
    // ASSERT, because file_size throws when the file does not exist.
    ASSERT_TRUE(desk.screenshot(dir.path() / "shot.png"));
    EXPECT_GT(std::filesystem::file_size(dir.path() / "shot.png"), 100u);
}

}  // namespace
}  // namespace dusk::desktop

namespace dusk::desktop {
namespace {

TEST_F(WindowTest, FullScreenTogglesAndTheDisplayReportsModes) {
    EXPECT_FALSE(desk.fullscreen());
    desk.setFullscreen(true);
    EXPECT_TRUE(desk.fullscreen());
    EXPECT_TRUE(Display::fullScreen());
    desk.setFullscreen(false);
    EXPECT_FALSE(desk.fullscreen());
    EXPECT_FALSE(Display::modes().empty());
    const DisplayMode now = Display::current();
    // Leaving full screen must bring back the window size chosen in SetUp.
    EXPECT_EQ(now.width, 320);
    EXPECT_EQ(now.height, 180);
    EXPECT_TRUE(Display::setMode(400, 240, 0, false));
    EXPECT_EQ(Display::current().width, 400);
}

}  // namespace
}  // namespace dusk::desktop

namespace dusk::desktop {
namespace {

TEST_F(WindowTest, ASpriteTooBigForTheAtlasIsSkippedOnceAndTheRestDraws) {
    std::vector<std::array<uint8_t, 3>> wide(3000, kBlue);
    // 3000 columns at height 2 make a sprite 1500 units wide and one tall. Its base is at y = 1,
    // so even if it were drawn it would not cover the pixel read below.
    sprite(solid("t_huge", wide, 2), {0, 1, 0});
    sprite(solid("t_red", {kRed}), {0, -0.5f, 0});
    EXPECT_GT(pixel(160, 90)[0], 150);
    pixel(160, 90);
    // Two frames have met the sprite by now, so a count of 1 shows that the message is not
    // repeated per frame.
    int lines = 0;
    for (const std::string& l : LogSink::lines()) lines += l.find("\"t_huge\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace dusk::desktop
