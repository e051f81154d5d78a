// The frame's draw list, built headless: what is culled, the order things are
// drawn in, which sprites stand on a shadow, outlines, mesh lighting cells and
// the UI's quads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/render/Render.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

using Kind = DrawItem::Kind;

// A camera at (0, 0, -4) looking along +z, with a 16-pixel sprite of one world unit.
struct DrawRig {
    test::Harness h;
    // Held through unique_ptr so that growing the vector never moves a sprite: renderers keep raw
    // pointers to them. The materials below follow the same rule.
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<std::unique_ptr<Material>> materials;
    DrawListBuilder builder;
    DrawList list;
    const Sprite* square;

    DrawRig() {
        GameObject* cam = h.engine->create("Camera");
        cam->localPosition = {0, 0, -4};
        cam->addComponent<FollowCamera>()->fieldOfView = 60;
        // The light checks in the tests compare against this 0.5, so changing it means changing
        // them as well.
        RenderSettings::setAmbientLight({0.5f, 0.5f, 0.5f, 1});
        square = sprite("t_square");
    }
    const Sprite* sprite(const std::string& name) {
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        // Opaque white pixels, a pivot at the bottom centre and 16 pixels to the unit, so the
        // sprite is one unit wide and stands on its object's position.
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
        // The rig owns the material and the renderer only points at it, so the material has to
        // stay in the vector while the mesh is in use.
        materials.push_back(std::make_unique<Material>("m_" + name, c, nullptr, transparent));
        GameObject* o = h.engine->create(name);
        o->localPosition = p;
        auto* mr = o->addComponent<MeshRenderer>();
        mr->material = materials.back().get();
        mr->size = size;
        return mr;
    }
    // Runs one frame before building, which also advances the game. The returned reference is to
    // the rig's single list, so the next build overwrites what an earlier call returned.
    const DrawList& build(int width = 1280, int height = 720) {
        h.frames(1);
        builder.build(*h.engine, width, height, {}, list);
        return list;
    }
    // Keeps the order of the items, so the result shows drawing order as well as presence.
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
    // The camera stands at z = -4 and looks along +z, so this one is at its back.
    r.at("Behind", {0, 0, -10});
    // Six units ahead of the camera, half the view is about 6.2 units wide, so x = 60 is far
    // outside it.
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

TEST(DrawList, AnUprightScreenSeesAsFarToTheSidesAsAWideOne) {
    // Half the view's width at 4 units off, for a 60 degree camera at 16:9: 4 * tan(30) * 16 / 9.
    const float halfWidth = 4 * std::tan(30 * kDegToRad) * 16 / 9;
    struct Case {
        const char* name;
        int width, height;
        float tanY;
    };
    // An upright window keeps the 16:9 width and grows taller instead. For 390 x 844 that is 0.577
    // * 16 / 9 * 844 / 390, about 2.22. The 4:3 and square windows keep the camera's own 0.577.
    const Case cases[] = {
        {"16:9", 1280, 720, std::tan(30 * kDegToRad)},
        {"4:3 keeps its height", 1024, 768, std::tan(30 * kDegToRad)},
        {"square keeps its height", 800, 800, std::tan(30 * kDegToRad)},
        {"phone upright", 390, 844, std::tan(30 * kDegToRad) * 16 / 9 * 844 / 390},
        {"tablet upright", 768, 1024, std::tan(30 * kDegToRad) * 16 / 9 * 1024 / 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(viewHalfSlopeY(60, c.width, c.height), c.tanY, 1e-4f);
    }
    // Only the 16:9 row goes through a full build. The rig's camera is level, and a level camera
    // keeps its own height in an upright window, as the next test shows.
    for (const Case& c : {cases[0]}) {
        SCOPED_TRACE(c.name);
        DrawRig r;
        // Half the view is about 4.1 units here. This sprite's outer side is at about 4.0, just
        // inside, while the inner side of the next one is at about 5.6, outside.
        r.at("Edge", {halfWidth - 0.6f, 0, 0});
        r.at("Beyond", {halfWidth + 2.0f, 0, 0});
        const DrawList& l = r.build(c.width, c.height);
        EXPECT_NEAR(l.view.tanX, std::tan(30 * kDegToRad) * 16 / 9, 1e-4f) << "the same width at every shape";
        EXPECT_NEAR(l.view.tanY * c.width / c.height, l.view.tanX, 1e-4f);
        // The projection maps the side edge of the view to the screen's edge.
        const float* m = l.view.viewProj;
        const Vec3 p{halfWidth, 0, 0};
        // The matrix is stored by columns, so a row is read with a stride of four. A point on the
        // side edge has clip x equal to clip w, which divides to 1.
        const float clipX = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float clipW = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        EXPECT_NEAR(clipX / clipW, 1.0f, 1e-3f);
        EXPECT_EQ(r.names(Kind::Sprite), (std::vector<std::string>{"Edge"}));
    }
}

TEST(DrawList, AnUprightScreenWidensOnlyAsFarAsTheHorizon) {
    // The top edge of a 60 degree view tilted down by lookDown stays 5 degrees below the horizon.
    const float base = std::tan(30 * kDegToRad);
    // The half slope that would keep the full 16:9 width on this upright window, about 2.22. The
    // horizon limit may cut it down.
    const float wide = base * 16 / 9 * 844 / 390;
    struct Case {
        const char* name;
        int width, height;
        float lookDown, tanY;
    };
    // For an upright window the result is the wide slope, limited to the tangent of the tilt less
    // 5 degrees, but never below the camera's own slope. A tilt of 45 gives tan(40), about 0.84. A
    // tilt of 90 allows tan(85), above the wide slope, so that one stands. A tilt of 20 allows
    // only tan(15), about 0.27, so the base 0.577 is kept.
    const Case cases[] = {
        {"the farm's 45 degree camera upright", 390, 844, 45, std::tan(40 * kDegToRad)},
        {"looking straight down keeps the whole 16:9 width", 390, 844, 90, wide},
        {"a level camera keeps its own height", 390, 844, 0, base},
        {"never narrower than the camera's own field", 390, 844, 20, base},
        {"a wide screen is not limited", 1280, 720, 45, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(viewHalfSlopeY(60, c.width, c.height, c.lookDown), c.tanY, 1e-4f);
    }
    // The draw list passes the camera's own tilt: the test rig's camera looks level.
    DrawRig r;
    const DrawList& l = r.build(390, 844);
    EXPECT_NEAR(l.view.tanY, base, 1e-4f);
}

TEST(DrawList, ShadowsComeFromTheSpriteRendererFieldNotFromTagsOrBodies) {
    DrawRig r;
    SpriteRenderer* farmer = r.at("Farmer", {1, 0, 3});
    farmer->castShadow = true;
    SpriteRenderer* tagged = r.at("Tagged", {-1, 0, 3});
    // A tag that might suggest a shadow, on a sprite whose castShadow was never set: it must not
    // get one.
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
    // All four corners share one height, so the quad lies flat, 0.02 above the pivot.
    for (const DrawVertex& v : s.v) EXPECT_NEAR(v.position.y, 0.02f, 1e-5f);
    // The middle of one edge is at the farmer's x of 1, so the shadow is centred under it.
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
    // Back to front: one quad for Behind, eight for the outline, one for the door. The silhouettes
    // are therefore entries 1 to 8.
    ASSERT_EQ(l.world.size(), 1u + 8u + 1u) << "eight offset silhouettes around the sprite";
    for (size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(l.world[i].mode, kDrawSilhouette);
        EXPECT_EQ(l.world[i].color.g, 0.8f);
    }
    EXPECT_EQ(l.sprites, 2) << "outlines are not counted as sprites";
    outline->setEnabled(false);
    r.build();
    EXPECT_EQ(r.list.count(Kind::Outline), 0u);
    // The eight silhouettes are gone and the two sprites remain.
    EXPECT_EQ(r.list.world.size(), 2u);
}

TEST(DrawList, OpaqueMeshesGoUnblendedAndAreCutIntoCellsOnlyWhereALightReaches) {
    DrawRig r;
    r.mesh("Ground", {0, -1, 8}, {20, 0, 20}, Color::white());
    // The transparent flag is left false here. The 0.6 alpha of the colour is enough to put the
    // mesh among the blended ones.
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
    // Leaves Ground and Water for the lighting checks. The list is not rebuilt before the next
    // line, which still reads the previous build: Water is the one blended quad in it.
    for (const std::string name : {"PathA", "Floor", "PathB"}) r.h.engine->find(name)->setActive(false);
    EXPECT_EQ(r.list.world.size(), 1u);

    // A small light near one corner: fine cells around it, a few large ones elsewhere.
    GameObject* lamp = r.h.engine->create("Lamp");
    // Half a unit above the ground. With a range of 2 the light reaches about 1.94 units along the
    // ground from the point below it.
    lamp->localPosition = {-8, -0.5f, 2};
    auto* light = lamp->addComponent<Light>();
    light->range = 2;
    light->intensity = 1;
    r.build();
    const size_t cells = r.list.opaque.size();
    EXPECT_GT(cells, 20u);
    // The ground is 20 by 20 units, so half-unit cells would be 40 * 40.
    EXPECT_LT(cells, 200u) << "a uniform half-unit grid would be 1600 cells";
    int lit = 0, dark = 0;
    for (const DrawQuad& q : r.list.opaque)
        for (const DrawVertex& v : q.v) {
            // Distance in space, including the lamp's height. Corners between 1 and 2 units away
            // are left unchecked, because the light is fading out there.
            const float d = (v.position - lamp->position()).length();
            if (d >= 2) {
                EXPECT_NEAR(v.light.x, 0.5f, 1e-5f) << "beyond its range the light adds nothing";
                ++dark;
            } else if (d < 1) {
                EXPECT_GT(v.light.x, 0.55f);
                ++lit;
            }
        }
    // Without these two counts the loop would also pass if no corner fell in either zone.
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0);
    // A higher floor over part of the pool: the cells it hides wholly are left out, none under it drawn.
    r.mesh("Deck", {-8, -0.95f, 2}, {2, 0, 4}, Color::white());
    r.build();
    size_t groundCells = 0;
    // Picks out the ground's cells by height: they lie at -1, while the deck's lie at -0.95 and
    // are not counted.
    for (const DrawQuad& q : r.list.opaque) groundCells += q.v[0].position.y < -0.99f;
    EXPECT_LT(groundCells, cells) << "fewer cells of the ground under the deck";
    size_t underDeck = 0;
    for (const DrawQuad& q : r.list.opaque) {
        // The deck covers x from -9 to -7 and z from 0 to 4. A cell counts as hidden only if all
        // four corners fall inside, so cells that cross the deck's edge may remain.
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
    // The distance from corner 0 to corner 1 is the length of one side of a cell.
    for (const DrawQuad& q : r.list.opaque) smallest = std::min(smallest, (q.v[1].position - q.v[0].position).length());
    EXPECT_LE(smallest, 0.5f + 1e-4f);
}

TEST(DrawList, ARoofWithSeeThroughPixelsShowsTheRoomUnderIt) {
    DrawRig r;
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sprites");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader reads it. In the lattice half the pixels use the palette entry with zero
    // alpha.
    std::ofstream(dir.path() / "sprites" / "roofs.sprites")
        << "palette\n. 00000000\nR 8a5a2a\nsprite t_roof_solid\nrows\nRR\nRR\nend\n"
        << "sprite t_roof_lattice\nrows\nR.\n.R\nend\n";
    ASSERT_EQ(loadArtAssets(dir.path()).sprites, 2);
    // Loading a sprite also makes a material of the same name, and its transparent flag is worked
    // out from the pixels.
    const Material* solid = Assets::find<Material>("t_roof_solid");
    const Material* lattice = Assets::find<Material>("t_roof_lattice");
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(lattice, nullptr);
    EXPECT_FALSE(solid->transparent);
    EXPECT_TRUE(lattice->transparent) << "a picture with holes blends over what is under it";

    r.mesh("Floor", {0, -1, 8}, {4, 0, 4}, Color::white());
    MeshRenderer* roof = r.mesh("Roof", {0, 0.5f, 8}, {5, 0.2f, 5}, Color::white());
    r.at("Farmer", {0, -1, 8});
    roof->material = solid;
    r.build();
    // Opaque pieces are ordered from the highest down, so the roof at 0.5 comes before the floor
    // at -1.
    EXPECT_EQ(r.names(Kind::Ground).front(), "Roof") << "a solid roof is opaque, drawn over the floor";
    EXPECT_TRUE(r.names(Kind::Mesh).empty());
    roof->material = lattice;
    r.build();
    EXPECT_EQ(r.names(Kind::Ground), (std::vector<std::string>{"Floor"}));
    // Blended after the farmer standing under it, so the room shows through the holes.
    EXPECT_EQ(r.names(Kind::Mesh), (std::vector<std::string>{"Roof"}));
    std::vector<Kind> order;
    for (const DrawItem& i : r.list.items)
        if (i.kind == Kind::Mesh || i.kind == Kind::Sprite) order.push_back(i.kind);
    EXPECT_EQ(order, (std::vector<Kind>{Kind::Sprite, Kind::Mesh}));
}

TEST(DrawList, AClosedOpaqueBoxLeavesOutTheSidesTurnedAwayFromTheCamera) {
    DrawRig r;
    // Below and ahead of the camera: its top and its front face the camera, the back and both sides do not.
    MeshRenderer* crate = r.mesh("Crate", {0, -3, 4}, {2, 2, 2}, Color::white());
    r.build();
    // Only the faces turned towards the camera are emitted: the top and the front.
    ASSERT_EQ(r.list.opaque.size(), 2u);
    // The crate is 2 deep around z = 4, so its back face would lie at z = 5.
    for (const DrawQuad& q : r.list.opaque) EXPECT_LT(q.v[0].position.z, 5 - 1e-4f) << "no quad on the back face";
    // See-through, every face shows.
    r.materials.push_back(std::make_unique<Material>("m_glass", Color{1, 1, 1, 0.5f}, nullptr, true));
    crate->material = r.materials.back().get();
    r.build();
    // Counted in world rather than opaque, because the see-through material moves the crate to the
    // blended quads, where the faces turned away are kept.
    EXPECT_EQ(r.list.world.size(), 5u);
}

TEST(DrawList, UiQuadsFollowCanvasOrderAndSkipWhatCannotBeSeen) {
    DrawRig r;
    // Returns the image object rather than the canvas, so the caller can hide the image alone.
    auto canvas = [&](const std::string& name, int order, Color c) {
        GameObject* o = r.h.engine->create(name);
        o->addComponent<Canvas>()->sortingOrder = order;
        GameObject* img = r.h.engine->create(name + "Image", o);
        img->localPosition = {100, 50, 0};
        img->addComponent<RectTransform>()->size = {40, 20};
        img->addComponent<Image>()->color = c;
        return img;
    };
    // Made out of sorting order on purpose of the check: creation order would put red first, while
    // sorting by canvas puts green first.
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
    // The rectangle is 40 by 20 around (100, 50), so it spans 80 to 120 and 40 to 60. Corners 3
    // and 1 are opposite each other, which pins down both extents.
    EXPECT_FLOAT_EQ(q.v[3].position.x, 80);
    EXPECT_FLOAT_EQ(q.v[3].position.y, 40);
    EXPECT_FLOAT_EQ(q.v[1].position.x, 120);
    EXPECT_FLOAT_EQ(q.v[1].position.y, 60);
    EXPECT_EQ(q.sprite, DrawShapes::white());
    EXPECT_FLOAT_EQ(l.uiScale, 1);
    // A smaller window of the same shape scales the reference down.
    r.builder.build(*r.h.engine, 640, 360, {}, r.list);
    // 640 / 1280 = 0.5. The quads stay in reference pixels and the scale carries the window's
    // size.
    EXPECT_FLOAT_EQ(r.list.uiScale, 0.5f);
}

TEST(DrawList, TextBecomesGlyphQuadsAndTouchControlsBecomeShapes) {
    DrawRig r;
    // Glyph quads need a font file from the system, so the test is skipped where there is none.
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
    // Calls the builder directly because the rig's own build passes no touch marks.
    r.builder.build(*r.h.engine, 1280, 720, {stick}, r.list);
    int glyphs = 0, shapes = 0;
    for (const DrawQuad& q : r.list.ui) {
        if (q.mode == kDrawFont) {
            ++glyphs;
            EXPECT_EQ(q.sprite, nullptr) << "text reads the font atlas";
        }
        // An exact match on both flags, so other unlit UI quads are not counted as touch shapes.
        if (q.mode == (kDrawUnlit | kDrawSmooth)) ++shapes;
    }
    // Each letter of "Hi" is drawn twice, 2 * 2 = 4.
    EXPECT_EQ(glyphs, 4) << "two letters, each over its dark edge";
    EXPECT_EQ(shapes, 3) << "the stick's base, ring and knob";
}

}  // namespace
}  // namespace dusk
