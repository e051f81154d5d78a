// The frame's draw list, built headless: what is culled, the order things are
// drawn in, which sprites stand on a shadow, outlines, mesh lighting cells and
// the UI's quads.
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

using Kind = DrawItem::Kind;

// A camera at (0, 0, -4) looking along +z, with a 16-pixel sprite of one world unit.
struct DrawRig {
    test::Harness h;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<std::unique_ptr<Material>> materials;
    DrawListBuilder builder;
    DrawList list;
    const Sprite* square;

    DrawRig() {
        GameObject* cam = h.engine->create("Camera");
        cam->localPosition = {0, 0, -4};
        cam->addComponent<FollowCamera>()->fieldOfView = 60;
        RenderSettings::setAmbientLight({0.5f, 0.5f, 0.5f, 1});
        square = sprite("t_square");
    }
    const Sprite* sprite(const std::string& name) {
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        sprites.push_back(std::make_unique<Sprite>(name, 16, 16, std::move(px), Vec2{0.5f, 0}, 16.0f));
        return sprites.back().get();
    }
    SpriteRenderer* at(const std::string& name, Vec3 p, int order = 0) {
        GameObject* o = h.engine->create(name);
        o->localPosition = p;
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = square;
        sr->sortingOrder = order;
        return sr;
    }
    MeshRenderer* mesh(const std::string& name, Vec3 p, Vec3 size, Color c, bool transparent = false) {
        materials.push_back(std::make_unique<Material>("m_" + name, c, nullptr, transparent));
        GameObject* o = h.engine->create(name);
        o->localPosition = p;
        auto* mr = o->addComponent<MeshRenderer>();
        mr->material = materials.back().get();
        mr->size = size;
        return mr;
    }
    const DrawList& build() {
        h.frames(1);
        builder.build(*h.engine, 1280, 720, {}, list);
        return list;
    }
    std::vector<std::string> names(Kind k) const {
        std::vector<std::string> out;
        for (const DrawItem& i : list.items)
            if (i.kind == k) out.push_back(i.source->gameObject()->name);
        return out;
    }
};

TEST(DrawList, CullsWhatTheCameraCannotSeeAndSortsBackToFrontThenByOrder) {
    DrawRig r;
    r.at("FarHigh", {0, 0, 6}, 1);
    r.at("FarFirst", {0, 0, 6});
    r.at("Near", {0, 0, 2});
    r.at("FarSecond", {0, 0, 6});
    r.at("Behind", {0, 0, -10});
    r.at("Aside", {60, 0, 2});
    r.at("Hidden", {0, 0, 3})->gameObject()->setActive(false);
    r.at("Disabled", {0, 0, 3})->setEnabled(false);
    const DrawList& l = r.build();
    // Equal depth: lower sorting order first, then the order they were made in; nearer last.
    EXPECT_EQ(r.names(Kind::Sprite), (std::vector<std::string>{"FarFirst", "FarSecond", "FarHigh", "Near"}));
    EXPECT_EQ(l.sprites, 4);
    EXPECT_EQ(l.world.size(), 4u) << "one quad per sprite";
    for (const DrawQuad& q : l.world) {
        EXPECT_EQ(q.sprite, r.square);
        EXPECT_EQ(q.mode, kDrawLit);
        EXPECT_NEAR(q.v[0].light.x, 0.5f, 1e-5f) << "the ambient light, no point light";
    }
    // The sprite stands on its pivot: bottom corners at the object's height, one unit tall.
    EXPECT_NEAR(l.world.back().v[0].position.y, 0, 1e-5f);
    EXPECT_NEAR(l.world.back().v[3].position.y, 1, 1e-5f);
}

TEST(DrawList, ShadowsComeFromTheSpriteRendererFieldNotFromTagsOrBodies) {
    DrawRig r;
    SpriteRenderer* farmer = r.at("Farmer", {1, 0, 3});
    farmer->castShadow = true;
    SpriteRenderer* tagged = r.at("Tagged", {-1, 0, 3});
    tagged->gameObject()->tag = "Player";
    SpriteRenderer* hidden = r.at("HiddenCaster", {0, 0, 4});
    hidden->castShadow = true;
    hidden->gameObject()->setActive(false);
    const DrawList& l = r.build();
    EXPECT_EQ(r.names(Kind::Shadow), (std::vector<std::string>{"Farmer"}));
    // The shadow comes before every sprite, flat on the ground under the pivot.
    ASSERT_FALSE(l.items.empty());
    EXPECT_EQ(l.items.front().kind, Kind::Shadow);
    const DrawQuad& s = l.world.front();
    EXPECT_EQ(s.sprite, DrawShapes::shadow());
    EXPECT_EQ(s.mode, kDrawUnlit);
    for (const DrawVertex& v : s.v) EXPECT_NEAR(v.position.y, 0.02f, 1e-5f);
    EXPECT_NEAR((s.v[0].position.x + s.v[1].position.x) / 2, 1, 1e-5f);
    // Turning the field off takes the shadow away.
    farmer->castShadow = false;
    r.build();
    EXPECT_EQ(r.list.count(Kind::Shadow), 0u);
}

TEST(DrawList, AnEnabledOutlineDrawsItsSilhouetteJustUnderTheSprite) {
    DrawRig r;
    SpriteRenderer* door = r.at("Door", {0, 0, 3});
    auto* outline = door->gameObject()->addComponent<Outline>();
    outline->color = {1, 0.8f, 0.2f, 1};
    r.at("Behind", {0, 0, 5});
    const DrawList& l = r.build();
    ASSERT_EQ(l.items.size(), 3u);
    EXPECT_EQ(l.items[0].source->gameObject()->name, "Behind");
    EXPECT_EQ(l.items[1].kind, Kind::Outline);
    EXPECT_EQ(l.items[2].source, door);
    ASSERT_EQ(l.world.size(), 1u + 8u + 1u) << "eight offset silhouettes around the sprite";
    for (size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(l.world[i].mode, kDrawSilhouette);
        EXPECT_EQ(l.world[i].color.g, 0.8f);
    }
    EXPECT_EQ(l.sprites, 2) << "outlines are not counted as sprites";
    outline->setEnabled(false);
    r.build();
    EXPECT_EQ(r.list.count(Kind::Outline), 0u);
    EXPECT_EQ(r.list.world.size(), 2u);
}

TEST(DrawList, OpaqueMeshesGoUnblendedAndAreCutIntoCellsOnlyWhereALightReaches) {
    DrawRig r;
    r.mesh("Ground", {0, -1, 8}, {20, 0, 20}, Color::white());
    r.mesh("Water", {0, -0.9f, 8}, {4, 0, 4}, {0.3f, 0.5f, 0.9f, 0.6f});
    r.build();
    EXPECT_EQ(r.names(Kind::Ground), (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(r.names(Kind::Mesh), (std::vector<std::string>{"Water"}));
    EXPECT_EQ(r.list.opaque.size(), 1u) << "no light: the whole ground is one quad";
    // Opaque pieces from the highest down (what lies under them is then never shaded); one height keeps
    // the scene's order.
    r.mesh("PathA", {2, -0.99f, 8}, {1, 0, 4}, Color::white());
    r.mesh("Floor", {0, -1.02f, 8}, {30, 0, 30}, Color::white());
    r.mesh("PathB", {-2, -0.99f, 8}, {1, 0, 4}, Color::white());
    r.build();
    EXPECT_EQ(r.names(Kind::Ground), (std::vector<std::string>{"PathA", "PathB", "Ground", "Floor"}));
    for (const std::string name : {"PathA", "Floor", "PathB"}) r.h.engine->find(name)->setActive(false);
    EXPECT_EQ(r.list.world.size(), 1u);

    // A small light near one corner: fine cells around it, a few large ones elsewhere.
    GameObject* lamp = r.h.engine->create("Lamp");
    lamp->localPosition = {-8, -0.5f, 2};
    auto* light = lamp->addComponent<Light>();
    light->range = 2;
    light->intensity = 1;
    r.build();
    const size_t cells = r.list.opaque.size();
    EXPECT_GT(cells, 20u);
    EXPECT_LT(cells, 200u) << "a uniform half-unit grid would be 1600 cells";
    int lit = 0, dark = 0;
    for (const DrawQuad& q : r.list.opaque)
        for (const DrawVertex& v : q.v) {
            const float d = (v.position - lamp->position()).length();
            if (d >= 2) {
                EXPECT_NEAR(v.light.x, 0.5f, 1e-5f) << "beyond its range the light adds nothing";
                ++dark;
            } else if (d < 1) {
                EXPECT_GT(v.light.x, 0.55f);
                ++lit;
            }
        }
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0);
    // A higher floor over part of the pool: the cells it hides wholly are left out, none under it drawn.
    r.mesh("Deck", {-8, -0.95f, 2}, {2, 0, 4}, Color::white());
    r.build();
    size_t groundCells = 0;
    for (const DrawQuad& q : r.list.opaque) groundCells += q.v[0].position.y < -0.99f;
    EXPECT_LT(groundCells, cells) << "fewer cells of the ground under the deck";
    size_t underDeck = 0;
    for (const DrawQuad& q : r.list.opaque) {
        bool inside = q.v[0].position.y < -0.99f;
        for (const DrawVertex& v : q.v)
            inside = inside && v.position.x >= -9 - 1e-4f && v.position.x <= -7 + 1e-4f && v.position.z >= -1e-4f &&
                     v.position.z <= 4 + 1e-4f;
        underDeck += inside;
    }
    EXPECT_EQ(underDeck, 0u);
    r.h.engine->find("Deck")->setActive(false);
    r.build();
    // The light's pool is cut about half a unit fine.
    float smallest = 1e9f;
    for (const DrawQuad& q : r.list.opaque) smallest = std::min(smallest, (q.v[1].position - q.v[0].position).length());
    EXPECT_LE(smallest, 0.5f + 1e-4f);
}

TEST(DrawList, AClosedOpaqueBoxLeavesOutTheSidesTurnedAwayFromTheCamera) {
    DrawRig r;
    // Below and ahead of the camera: its top and its front face the camera, the back and both sides do not.
    MeshRenderer* crate = r.mesh("Crate", {0, -3, 4}, {2, 2, 2}, Color::white());
    r.build();
    ASSERT_EQ(r.list.opaque.size(), 2u);
    for (const DrawQuad& q : r.list.opaque) EXPECT_LT(q.v[0].position.z, 5 - 1e-4f) << "no quad on the back face";
    // See-through, every face shows.
    r.materials.push_back(std::make_unique<Material>("m_glass", Color{1, 1, 1, 0.5f}, nullptr, true));
    crate->material = r.materials.back().get();
    r.build();
    EXPECT_EQ(r.list.world.size(), 5u);
}

TEST(DrawList, UiQuadsFollowCanvasOrderAndSkipWhatCannotBeSeen) {
    DrawRig r;
    auto canvas = [&](const std::string& name, int order, Color c) {
        GameObject* o = r.h.engine->create(name);
        o->addComponent<Canvas>()->sortingOrder = order;
        GameObject* img = r.h.engine->create(name + "Image", o);
        img->localPosition = {100, 50, 0};
        img->addComponent<RectTransform>()->size = {40, 20};
        img->addComponent<Image>()->color = c;
        return img;
    };
    canvas("Top", 5, {1, 0, 0, 1});
    canvas("Bottom", 1, {0, 1, 0, 1});
    canvas("Veil", 9, {0, 0, 0, 0});
    canvas("Off", 3, {0, 0, 1, 1})->setActive(false);
    const DrawList& l = r.build();
    ASSERT_EQ(l.ui.size(), 2u) << "a transparent veil and a hidden image draw nothing";
    EXPECT_EQ(l.ui[0].color.g, 1) << "the lower sorting order first";
    EXPECT_EQ(l.ui[1].color.r, 1);
    // In reference pixels: the rectangle centred on the position.
    const DrawQuad& q = l.ui[0];
    EXPECT_FLOAT_EQ(q.v[3].position.x, 80);
    EXPECT_FLOAT_EQ(q.v[3].position.y, 40);
    EXPECT_FLOAT_EQ(q.v[1].position.x, 120);
    EXPECT_FLOAT_EQ(q.v[1].position.y, 60);
    EXPECT_EQ(q.sprite, DrawShapes::white());
    EXPECT_FLOAT_EQ(l.uiScale, 1);
    // A smaller window of the same shape scales the reference down.
    r.builder.build(*r.h.engine, 640, 360, {}, r.list);
    EXPECT_FLOAT_EQ(r.list.uiScale, 0.5f);
}

TEST(DrawList, TextBecomesGlyphQuadsAndTouchControlsBecomeShapes) {
    DrawRig r;
    if (!std::filesystem::exists(FontAtlas::defaultFontPath())) GTEST_SKIP() << "no system font (scripts/setup)";
    GameObject* o = r.h.engine->create("Canvas");
    o->addComponent<Canvas>();
    GameObject* label = r.h.engine->create("Label", o);
    label->localPosition = {640, 360, 0};
    label->addComponent<RectTransform>()->size = {300, 40};
    auto* t = label->addComponent<Text>();
    t->text = "Hi";
    t->fontSize = 20;
    TouchMark stick;
    stick.stick = true;
    stick.center = {100, 600};
    stick.radius = 60;
    stick.knob = {110, 600};
    stick.knobRadius = 25;
    r.h.frames(1);
    r.builder.build(*r.h.engine, 1280, 720, {stick}, r.list);
    int glyphs = 0, shapes = 0;
    for (const DrawQuad& q : r.list.ui) {
        if (q.mode == kDrawFont) {
            ++glyphs;
            EXPECT_EQ(q.sprite, nullptr) << "text reads the font atlas";
        }
        if (q.mode == (kDrawUnlit | kDrawSmooth)) ++shapes;
    }
    EXPECT_EQ(glyphs, 4) << "two letters, each over its dark edge";
    EXPECT_EQ(shapes, 3) << "the stick's base, ring and knob";
}

}  // namespace
}  // namespace dusk
