// UI anchors: on a canvas of another shape than the reference screen, elements
// keep to the edge or corner their anchor names, children follow their parent
// element's anchor, full-screen elements cover the canvas, and the pointer
// finds elements where they are drawn.
#include <gtest/gtest.h>

#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

GameObject* element(const char* name, GameObject* parent, Vec2 at, Vec2 size, Vec2 anchor = {-1, -1}) {
    GameObject* o = engine().create(name, parent);
    o->localPosition = {at.x, at.y, 0};
    auto* r = o->addComponent<RectTransform>();
    r->size = size;
    r->anchor = anchor;
    return o;
}

TEST(UiAnchors, ElementsKeepToTheirEdgesOnEveryScreenShape) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* hud = element("Hud", canvas, {0, 0}, {1280, 720}, {0, 0});
    GameObject* money = element("Money", hud, {40, 36}, {36, 36});  // follows the HUD: top-left
    GameObject* bar = element("Hotbar", canvas, {640, 668}, {560, 72}, {0.5f, 1});
    GameObject* slot = element("Slot", bar, {-200, 0}, {84, 56});  // follows the hotbar
    GameObject* skip = element("Skip", canvas, {1180, 40}, {220, 40}, {1, 0});
    GameObject* box = element("Box", canvas, {640, 360}, {420, 330});     // no anchor: the centre
    GameObject* veil = element("Veil", canvas, {640, 360}, {1280, 720});  // the whole screen
    struct Case {
        const char* name;
        Vec2 canvas;
        UIRect money, slot, skip, box, veil;
    };
    const Case cases[] = {
        {"reference",
         {1280, 720},
         {22, 18, 36, 36},
         {398, 640, 84, 56},
         {1070, 20, 220, 40},
         {430, 195, 420, 330},
         {0, 0, 1280, 720}},
        {"4:3",
         {1280, 960},
         {22, 18, 36, 36},
         {398, 880, 84, 56},
         {1070, 20, 220, 40},
         {430, 315, 420, 330},
         {0, 0, 1280, 960}},
        {"20:9",
         {1600, 720},
         {22, 18, 36, 36},
         {558, 640, 84, 56},
         {1390, 20, 220, 40},
         {590, 195, 420, 330},
         {0, 0, 1600, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UISystem::setCanvasSize(c.canvas);
        EXPECT_EQ(UISystem::canvasSize(), c.canvas);
        EXPECT_EQ(RectTransform::rectOf(money), c.money);
        EXPECT_EQ(RectTransform::rectOf(slot), c.slot);
        EXPECT_EQ(RectTransform::rectOf(skip), c.skip);
        EXPECT_EQ(RectTransform::rectOf(box), c.box);
        EXPECT_EQ(RectTransform::rectOf(veil), c.veil);
    }
    EXPECT_EQ(slot->getComponent<RectTransform>()->resolvedAnchor(), (Vec2{0.5f, 1}));
    EXPECT_EQ(box->getComponent<RectTransform>()->resolvedAnchor(), (Vec2{0.5f, 0.5f}));
    // Never smaller than the reference: a narrower screen shows the reference scaled down.
    UISystem::setCanvasSize({900, 500});
    EXPECT_EQ(UISystem::canvasSize(), (Vec2{1280, 720}));
}

TEST(UiAnchors, ThePointerFindsAnAnchoredButtonWhereItIsDrawn) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* corner = element("Corner", canvas, {1220, 680}, {80, 60}, {1, 1});
    corner->addComponent<Button>();
    h.frames(1);
    UISystem::setCanvasSize({1600, 960});
    const UIRect r = RectTransform::rectOf(corner);
    EXPECT_EQ(r, (UIRect{1500, 890, 80, 60}));
    EXPECT_EQ(UISystem::elementAt(r.center()), corner->getComponent<Button>());
    EXPECT_EQ(UISystem::elementAt({1220, 680}), nullptr) << "not where the reference screen had it";
}

TEST(UiAnchors, TheScreenMapFitsTheReferenceAndGrowsTheOtherWay) {
    const UiScreenMap wide = uiScreenMap(2400, 1080);
    EXPECT_FLOAT_EQ(wide.scale, 1.5f);
    EXPECT_FLOAT_EQ(wide.canvasWidth, 1600);
    EXPECT_FLOAT_EQ(wide.canvasHeight, 720);
    const UiScreenMap none = uiScreenMap(0, 0);
    EXPECT_FLOAT_EQ(none.scale, 1);
    EXPECT_FLOAT_EQ(none.canvasWidth, 1280);
}

}  // namespace
}  // namespace dusk
