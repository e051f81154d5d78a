/*
 * Runs the wardrobe as a small state machine driven by trigger events, input and timers. The
 * trigger callbacks keep atRange, update() turns presses into openCloset() or CloseCloset(), and
 * both of those move door, panel, pointer and player together. doorOpen changes at once, while
 * closetOpen and the panel object lag behind a close by 0.3 s. Two timers, onCD and newCD, keep
 * one press from both opening and closing.
 */
#include "menus/closet.h"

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
constexpr double pressCooldown = 0.3;
constexpr double fCloseGuard = 0.2;
constexpr double panelCloseTime = 0.3;

void shown(const Ref<GameObject>& o, bool on) {
    if (o)
        o->setActive(on);
    else
        reportEmptyRef(typeid(GameObject));
}

bool isPlayer(const Collider& c) { return c.gameObject() && c.gameObject()->tag == "Player"; }

// Null when the reference is empty or the object has no Button, so callers test the result.
Button* firstButton(const Ref<GameObject>& o) { return o ? o->getComponent<Button>() : nullptr; }
}  // namespace

void closet::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("doorAnim", doorAnim);
    v("closetUIAnim", closetUIAnim);
    v("outline", outline);
    v("closetUI", closetUI);
    v("doorOpen", doorOpen);
    v("atRange", atRange);
    v("closetAudio", closetAudio);
    v("open", open);
    v("close", close);
    v("onCD", onCD);
    v("newCD", newCD);
    v("closetOpen", closetOpen);
    v("uiFirstButton", uiFirstButton);
    v("playerController", playerController);
    v.operation("CloseCloset", [this] { CloseCloset(); });
}

void closet::start() {
    doorAnim = getComponent<Animator>();
    closetAudio = getComponent<AudioSource>();
}

void closet::update() {
    const InputState& in = engine().input();
    // Also taken while the door is open: the press then just starts the cooldown, which holds back
    // the gamepad and Escape closes below.
    if (uses::wardrobeOpen.test(in) && atRange && !onCD) {
        onCD = true;
        startCooldown();
        if (!doorOpen) openCloset();
    }
    if (uses::wardrobeClose.gamepadPart(in) && atRange && !onCD && doorOpen) CloseCloset();
    // onCD is left out on purpose of this test, since the same F press has just set it above.
    // After opening at 0 s, F at 0.1 s does nothing because newCD is still false, and F at 0.25 s
    // closes.
    if (uses::wardrobeCloseKey.test(in) && doorOpen && newCD) CloseCloset();
    if (uses::wardrobeClose.keyboardPart(in) && atRange && !onCD) {
        onCD = true;
        startCooldown();
        CloseCloset();  // also when already closed: the panel's close replays, without the door
    }
}

// Called just when onCD is false, so a single cooldown is pending at a time and none ends early.
void closet::startCooldown() {
    invoke(pressCooldown, [this] { onCD = false; });
}

void closet::openCloset() {
    // The press that opens must not also press the first outfit.
    if (Button* b = firstButton(uiFirstButton)) b->interactable = false;
    UISystem::clearSelection();
    UISystem::setSelected(uiFirstButton.get());
    hidePanel_.cancel();  // a close still finishing must not hide the panel just opened
    closetOpen = true;
    shown(closetUI, true);
    closetAudio->playOneShot(open);
    doorOpen = true;
    doorAnim->setBool("isOpen", true);
    closetUIAnim->play("openShop");
    showPointer();
    fGuard_.cancel();
    fGuard_ = invoke(fCloseGuard, [this] {
        if (!doorOpen) return;  // closed again meanwhile
        newCD = true;
        if (Button* b = firstButton(uiFirstButton)) b->interactable = true;
    });
    playerController->pauseDelay = true;
}

// May run with the door already closed, from Escape or from leaving the trigger; the close sound
// is then skipped, so doorOpen must be tested before it is cleared.
void closet::CloseCloset() {
    if (doorOpen) closetAudio->playOneShot(close);
    doorOpen = false;
    doorAnim->setBool("isOpen", false);
    closetUIAnim->play("closeShop");
    hidePointer();
    hidePanel_.cancel();
    // The panel stays active for 0.3 s after closeShop starts; a repeated close cancels the
    // earlier timer and begins the wait anew.
    hidePanel_ = invoke(panelCloseTime, [this] {
        closetOpen = false;
        shown(closetUI, false);
    });
    newCD = false;
    // A close within 0.2 s of opening makes the guard timer return early, so the first button has
    // to be enabled again here.
    if (Button* b = firstButton(uiFirstButton)) b->interactable = true;
    playerController->pauseCD();
}

void closet::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    atRange = true;
    shown(outline, true);
}

void closet::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    CloseCloset();
    atRange = false;
    shown(outline, false);
}

static const TypeRegistrar<closet> regcloset("closet");

}  // namespace dusk
