/*
 * Opens a note on a key press in range and puts it away on a later press. The trigger callbacks
 * maintain inRange, update() acts on it, and closeGuard() sets canClose after a delay. Once
 * closed, the object stays for a few seconds and is then destroyed.
 */
#include "story/takeNote.h"

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
// Long enough to read the first lines; the press that opened the note can never close it.
constexpr double closeAllowedAfter = 2.6;
constexpr float noteGoneAfterClosing = 3;
}  // namespace

void takeNote::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("note", note);
    v("outline", outline);
    v("noteUI", noteUI);
    v("fButton", fButton);
    v("noteAnim", noteAnim);
    v("source", source);
    v("take", take);
    v("hide", hide);
    v("inRange", inRange);
    v("canClose", canClose);
    v("closed", closed);
}

void takeNote::update() {
    // Read once for both steps below. The opening press reaches the second test as well, but
    // canClose is still false then.
    const bool pressed = uses::noteTake.test();
    if (inRange && pressed) {
        // With the collider off and inRange cleared, later presses cannot open the note again, and
        // the outline goes dark at the end of this same update.
        if (BoxCollider* box = getComponent<BoxCollider>()) box->setEnabled(false);
        inRange = false;
        source->playOneShot(take);
        setShown(note, false);
        setShown(noteUI, true);
        startSequence(closeGuard());
    }
    if (canClose && !closed && pressed) {
        // Blocks further presses during the 3 s before the object is destroyed.
        closed = true;
        source->playOneShot(hide);
        setShown(fButton, false);
        noteAnim->play("noteUIExit");
        engine().destroy(gameObject(), noteGoneAfterClosing);
    }
    if (outline && outline->activeSelf() != inRange) outline->setActive(inRange);
}

Sequence takeNote::closeGuard() {
    co_await wait(closeAllowedAfter);
    setShown(fButton, true);
    canClose = true;
}

void takeNote::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == "Player") inRange = true;
}

void takeNote::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag == "Player") inRange = false;
}

static const TypeRegistrar<takeNote> regTakeNote("takeNote");

}  // namespace dusk
