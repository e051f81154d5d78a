/*
 * Lets the player collect a stick from inside its trigger. Entering and leaving toggle the
 * outline; the pickup input during a stay adds to the count in moneyCount, swaps the item for its
 * icon and recycler objects, and sets the unlock flag that recycler reads when choosing its first
 * focus.
 */
#include "farming/takeStick.h"

#include "farming/SceneRefs.h"
#include "farming/recycler.h"
#include "input/InputActions.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "player/moneyCount.h"

namespace dusk {

void takeStick::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("moneyCount", moneyCount);
    v("outlineStick", outlineStick);
    v("stickItem", stickItem);
    v("stickIcon", stickIcon);
    v("stickRecycler", stickRecycler);
    v("recycler", recycler);
}

void takeStick::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == "Player") farm::setShown(outlineStick, true);
}

void takeStick::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag == "Player") farm::setShown(outlineStick, false);
}

void takeStick::onTriggerStay(Collider& other) {
    if (other.gameObject()->tag != "Player" || !uses::stickPickup.test()) return;
    // Switched off first, so further stay calls from this box cannot count the same stick again.
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* s = getComponent<AudioSource>()) s->play();
    moneyCount->numStick += 1;
    farm::setShown(stickIcon, true);
    farm::setShown(stickRecycler, true);
    farm::setShown(stickItem, false);
    recycler->stickUnlock = true;
}

static const TypeRegistrar<takeStick> regTakeStick("takeStick");

}  // namespace dusk
