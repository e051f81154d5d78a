/*
 * Opens and closes a UI panel for a player standing in its trigger. The trigger methods maintain
 * onRange, and update weighs the inputs against onRange and open before calling OpenRecycler or
 * CloseRecycler. Those switch the pointer, animation flag and player pause state at once, while
 * sequences settle open, the panel's visibility and the UI focus after short waits.
 */
#include "farming/recycler.h"

#include "farming/SceneRefs.h"
#include "input/InputActions.h"
#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"

namespace dusk {
namespace {
constexpr double outlineDelay = 0.3;
constexpr double focusDelay = 0.3;
constexpr double openingTime = 0.2;
constexpr double closingTime = 0.28;
}  // namespace

void recycler::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("onRange", onRange);
    v("open", open);
    v("stickUnlock", stickUnlock);
    v("fiberUnlock", fiberUnlock);
    v("coinUnlock", coinUnlock);
    v("outline", outline);
    v("panelUI", panelUI);
    v("panel", panel);
    v("openSfx", openSfx);
    v("closeSfx", closeSfx);
    v("firstButtonStick", firstButtonStick);
    v("firstButtonFiber", firstButtonFiber);
    v("firstButtonCoin", firstButtonCoin);
    v("playerController", playerController);
    v.operation("OpenRecycler", [this] { OpenRecycler(); });
    v.operation("CloseRecycler", [this] { CloseRecycler(); });
}

void recycler::update() {
    const InputState& in = engine().input();
    if (onRange && uses::recyclerOpen.test(in)) {
        startSequence(showOutlineLater());
        if (!open) OpenRecycler();
    }
    if (onRange) {
        if (uses::recyclerClose.keyboard[0](in) && open) CloseRecycler();
        if (uses::recyclerClose.keyboard[1](in) && open) {
            CloseRecycler();
            // open stays true until finishClosing has waited, so without this return the gamepad
            // test below could start another close in the same frame.
            return;
        }
    }
    if (onRange && uses::recyclerClose.gamepadPart(in) && open) CloseRecycler();
}

void recycler::OpenRecycler() {
    UISystem::clearSelection();
    startSequence(focusFirstSlot());
    showPointer();
    farm::setShown(panelUI, true);
    startSequence(finishOpening());
    panel->setBool("enter", true);
    farm::setShown(outline, false);
    openSfx->play();
    playerController->pauseDelay = true;
}

void recycler::CloseRecycler() {
    // Leaving the trigger also comes through here, so the sound depends on open; walking away from
    // a shut panel is silent.
    if (open) closeSfx->play();
    hidePointer();
    startSequence(finishClosing());
    panel->setBool("enter", false);
    playerController->pauseCD();
}

// The wait outlasts openingTime, 0.3 s against 0.2 s, so after a completed opening open is already
// true and the outline stays hidden.
Sequence recycler::showOutlineLater() {
    co_await wait(outlineDelay);
    if (onRange && !open) farm::setShown(outline, true);
}

// Picks the first unlocked slot in the order stick, fibre, coin. With none unlocked, the selection
// stays cleared.
Sequence recycler::focusFirstSlot() {
    co_await wait(focusDelay);
    if (stickUnlock)
        UISystem::setSelected(firstButtonStick.get());
    else if (fiberUnlock)
        UISystem::setSelected(firstButtonFiber.get());
    else if (coinUnlock)
        UISystem::setSelected(firstButtonCoin.get());
}

Sequence recycler::finishOpening() {
    // Each opening or closing takes a new number and acts only if it is still the latest. Closing
    // 0.1 s into opening number 1 makes the number 2, so the opening wakes, sees the mismatch and
    // leaves open false.
    const uint64_t mine = ++transition_;
    co_await wait(openingTime);
    if (mine == transition_) open = true;
}

Sequence recycler::finishClosing() {
    const uint64_t mine = ++transition_;
    co_await wait(closingTime);
    if (mine != transition_) co_return;  // opened again meanwhile: the panel stays
    open = false;
    farm::setShown(panelUI, false);
    if (onRange) farm::setShown(outline, true);
}

void recycler::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    farm::setShown(outline, true);
    onRange = true;
}

void recycler::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    farm::setShown(outline, false);
    onRange = false;
    CloseRecycler();
}

static const TypeRegistrar<recycler> regrecycler("recycler");

}  // namespace dusk
