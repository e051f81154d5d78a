// How our art reaches the draw list: particle pictures lit like the world or
// glowing, key caps wide enough to read and never tiny, and the HUD anchored to
// the screen's edges on a 4:3 window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// A camera at (0, 0, -4) looking along +z under a half-bright ambient light.
struct Rig {
    // The order of the fields matters on teardown: members are destroyed last to first, so the
    // draw list and its builder go before the sprites and the engine they refer to.
    test::Harness h;
    // Held by pointer so that the address handed out by sprite() stays valid when the vector
    // grows; the tests compare quads by that address.
    std::vector<std::unique_ptr<Sprite>> sprites;
    DrawListBuilder builder;
    DrawList list;
    Rig() {
        GameObject* cam = h.engine->create("Camera");
        cam->localPosition = {0, 0, -4};
        cam->addComponent<FollowCamera>()->fieldOfView = 60;
        // The lit dust particle is later expected to carry this 0.5 in its vertex light, so the
        // two numbers change together.
        RenderSettings::setAmbientLight({0.5f, 0.5f, 0.5f, 1});
    }
    const Sprite* sprite(const std::string& name) {
        // Four by four pixels of four bytes, all 255: an opaque white picture.
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        sprites.push_back(std::make_unique<Sprite>(name, 4, 4, std::move(px), Vec2{0.5f, 0.5f}, 16.0f));
        return sprites.back().get();
    }
    ParticleEffect* effect(const std::string& name, const Sprite* s, bool glow, float x) {
        GameObject* o = h.engine->create(name);
        o->localPosition = {x, 0, 2};
        auto* pe = o->addComponent<ParticleEffect>();
        // Nothing plays by itself, so the particles in the list come from the tests' own emit(1)
        // calls.
        pe->playOnAwake = false;
        pe->sprite = s;
        pe->glow = glow;
        // With no speed and a life of 5 seconds, the particle is still at its emitter after the
        // single frame that runs before the build.
        pe->speed = 0;
        pe->lifetime = 5;
        return pe;
    }
    GameObject* label(const std::string& text, Vec2 at) {
        GameObject* canvas = h.engine->create("Canvas" + text);
        canvas->addComponent<Canvas>();
        GameObject* o = h.engine->create("Label", canvas);
        o->localPosition = {at.x, at.y, 0};
        o->addComponent<RectTransform>()->size = {300, 40};
        auto* t = o->addComponent<Text>();
        t->text = text;
        t->fontSize = 12;
        return o;
    }
};

TEST(ArtInTheDrawList, ParticlePicturesAreLitLikeTheWorldUnlessTheyGlow) {
    Rig r;
    const Sprite* dust = r.sprite("t_dust");
    const Sprite* coin = r.sprite("t_coin");
    r.effect("Dust", dust, false, -1)->emit(1);
    r.effect("Coins", coin, true, 0)->emit(1);
    // With no picture set, the effect is expected to draw DrawShapes::particle() additively
    // although its glow is false.
    r.effect("Plain", nullptr, false, 1)->emit(1);
    r.h.frames(1);
    r.builder.build(*r.h.engine, 1280, 720, {}, r.list);
    // Counts matching quads, because the checks inside the loop would pass unnoticed if no quad
    // matched at all.
    int seen = 0;
    for (const DrawQuad& q : r.list.world) {
        if (q.sprite == dust) {
            ++seen;
            EXPECT_EQ(q.mode, kDrawLit);
            EXPECT_NEAR(q.v[0].light.x, 0.5f, 0.05f) << "the ambient light, as the sprites around it";
        } else if (q.sprite == coin || q.sprite == DrawShapes::particle()) {
            ++seen;
            EXPECT_EQ(q.mode, kDrawAdditive);
            EXPECT_EQ(q.v[0].light.x, 1.0f) << "a glow is not darkened by the night";
        }
    }
    EXPECT_EQ(seen, 3) << "one quad for each effect's particle";
}

// The key cap's face: the light solid quad drawn for a keyboard glyph.
std::vector<UIRect> capFaces(const DrawList& l) {
    // Corner 3 is taken as the top left and corner 1 as the bottom right, so the differences give
    // width and height. Faces keep the list's order, which lets the caller match them to its
    // labels by index.
    std::vector<UIRect> out;
    for (const DrawQuad& q : l.ui)
        if (q.sprite == DrawShapes::white() && q.color.r > 0.8f && q.color.r < 0.9f)
            out.push_back({q.v[3].position.x, q.v[3].position.y, q.v[1].position.x - q.v[3].position.x,
                           q.v[1].position.y - q.v[3].position.y});
    return out;
}

TEST(ArtInTheDrawList, KeyCapsReadBesideSmallTextAndTheWideKeysAreWide) {
    Rig r;
    if (!std::filesystem::exists(FontAtlas::defaultFontPath())) GTEST_SKIP() << "no system font (scripts/setup)";
    r.label("<sprite=4>", {300, 200});  // F
    r.label("<sprite=7>", {300, 400});  // Left Shift
    r.label("<sprite=6>", {300, 600});  // Space
    r.h.frames(1);
    r.builder.build(*r.h.engine, 1280, 720, {}, r.list);
    const std::vector<UIRect> faces = capFaces(r.list);
    // Fatal on a mismatch, since the lines below index three faces.
    ASSERT_EQ(faces.size(), 3u);
    // 12-pixel text, yet the caps stand 20 UI pixels tall (the face is inset by 2 and 4).
    for (const UIRect& f : faces) EXPECT_NEAR(f.height, 20 - 6, 0.01f);
    // The face is 2 pixels in from each side, so adding 4 gives the cap's width: a 16-pixel face
    // is a 20-pixel cap, and a wide key's 34-pixel face is a 38-pixel cap.
    const float square = faces[0].width + 4;
    EXPECT_NEAR(square, 20, 0.01f);
    EXPECT_NEAR(faces[1].width + 4, 1.9f * 20, 0.01f) << "Shift";
    EXPECT_NEAR(faces[2].width + 4, 1.9f * 20, 0.01f) << "Space";
}

TEST(ArtInTheDrawList, OnA4by3WindowTheHudSitsInTheCornersAndVeilsCoverAll) {
    Rig r;
    GameObject* canvas = r.h.engine->create("Canvas");
    canvas->addComponent<Canvas>();
    // Positions are centres laid out for a 1280 by 720 canvas; the anchor decides how they move
    // when the canvas is taller.
    auto image = [&](const char* name, Vec2 at, Vec2 size, Vec2 anchor, Color c) {
        GameObject* o = r.h.engine->create(name, canvas);
        o->localPosition = {at.x, at.y, 0};
        auto* rt = o->addComponent<RectTransform>();
        rt->size = size;
        rt->anchor = anchor;
        o->addComponent<Image>()->color = c;
    };
    image("Veil", {640, 360}, {1280, 720}, {-1, -1}, {0, 0, 0, 0.5f});
    image("Money", {40, 30}, {40, 20}, {0, 0}, {1, 0, 0, 1});
    image("Hotbar", {640, 680}, {560, 60}, {0.5f, 1}, {0, 1, 0, 1});
    r.h.frames(1);
    r.builder.build(*r.h.engine, 1024, 768, {}, r.list);
    // 1024 / 1280 = 0.8, and 768 / 0.8 = 960, so the canvas gains 240 UI pixels of height over the
    // 720 it was laid out for.
    EXPECT_FLOAT_EQ(r.list.uiScale, 0.8f);
    EXPECT_FLOAT_EQ(r.list.uiOffsetY, 0) << "no letterbox band";
    // The quads are read by index below, in the order the images were created: veil, money,
    // hotbar.
    ASSERT_EQ(r.list.ui.size(), 3u);
    auto top = [](const DrawQuad& q) { return q.v[3].position; };
    auto bottom = [](const DrawQuad& q) { return q.v[1].position; };
    EXPECT_EQ(bottom(r.list.ui[0]), (Vec3{1280, 960, 0})) << "the veil covers the whole 4:3 canvas";
    // Centre (40, 30) less half of 40 by 20 is (20, 20); an anchor of 0 takes no share of the
    // extra height.
    EXPECT_EQ(top(r.list.ui[1]), (Vec3{20, 20, 0})) << "the money stays in the top-left corner";
    // With a vertical anchor of 1 the centre moves down by the whole 240, from 680 to 920, and
    // half the height of 60 puts the edge at 950. Across, 640 + 280 = 920.
    EXPECT_EQ(bottom(r.list.ui[2]), (Vec3{920, 950, 0})) << "the hotbar stays on the bottom edge";
    // 960 UI pixels at 0.8 are the window's 768: the bottom edge is the window's.
    EXPECT_FLOAT_EQ(bottom(r.list.ui[0]).y * r.list.uiScale, 768);
}

}  // namespace
}  // namespace dusk
