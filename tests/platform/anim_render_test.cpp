// Animation frames and colour tracks reach what draws them.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Runs the same controller twice, on an object with a SpriteRenderer and on one with an Image, to
// show that the animator hands its frame to whichever of the two it finds.
TEST(AnimatorDrawing, FramesGoToTheSpriteRendererOrElseTheImage) {
    test::Harness h;
    Assets::add(std::make_unique<Sprite>("animDrawTest0", 2, 2));
    Assets::add(std::make_unique<Sprite>("animDrawTest1", 2, 2));
    std::string error;
    auto made = AnimatorController::fromJson(R"({
        "parameters": [], "defaultState": "blink",
        "states": [{"name": "blink", "frames": ["animDrawTest0", "animDrawTest1"], "frameRate": 10, "loop": true}],
        "transitions": []})",
                                             "animDrawTest", "test", error);
    ASSERT_NE(made, nullptr) << error;
    // The unique pointer is moved into Assets::add and is empty afterwards, so the test goes on
    // with the pointer that add returns.
    const auto* ctl = static_cast<const AnimatorController*>(Assets::add(std::move(made)));

    for (bool ui : {false, true}) {
        GameObject* o = h.engine->create(ui ? "Icon" : "Farmer");
        Component* drawer = ui ? static_cast<Component*>(o->addComponent<Image>())
                               : static_cast<Component*>(o->addComponent<SpriteRenderer>());
        auto* anim = o->addComponent<Animator>();
        anim->controller = ctl;
        h.run(0.2);
        const Sprite* shown = ui ? static_cast<Image*>(drawer)->sprite : static_cast<SpriteRenderer*>(drawer)->sprite;
        EXPECT_NE(shown, nullptr) << (ui ? "image" : "sprite renderer");
        // Compares with the animator's own current sprite instead of a fixed frame, because 0.2 s
        // is just where the two-frame loop starts over.
        EXPECT_EQ(static_cast<const Asset*>(shown), anim->currentSprite());
    }
}

}  // namespace
}  // namespace dusk
