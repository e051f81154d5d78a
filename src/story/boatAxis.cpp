/*
 * Two trigger contacts switch inBoat, and while it is set each update lifts one object to the
 * boat's height; leaving puts back the height that start() read.
 */
#include "story/boatAxis.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace dusk {

void boatAxis::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("target", target);
    v("objectToModify", objectToModify);
    v("altura", altura);
    v("baseHeight", baseHeight);
    v("inBoat", inBoat);
}

void boatAxis::start() {
    if (objectToModify) baseHeight = objectToModify->position().y;
}

void boatAxis::update() {
    if (!inBoat) return;
    GameObject* moved = objectToModify.get();
    GameObject* boat = target.get();
    if (!moved || !boat) {
        reportEmptyRef(typeid(GameObject));
        return;
    }
    const Vec3 p = moved->position();
    // The height is taken afresh from the boat, so altura.y does not build up: a boat at 2 with
    // altura.y 0.5 gives 2.5 however many frames pass.
    moved->setPosition({p.x + altura.x, boat->position().y + altura.y, p.z + altura.z});
}

void boatAxis::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    inBoat = true;
    log("entraste sii");
}

void boatAxis::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    inBoat = false;
    if (GameObject* moved = objectToModify.get()) {
        const Vec3 p = moved->position();
        // Only the height goes back; x and z stay where the ride left them.
        moved->setPosition({p.x, baseHeight, p.z});
    }
    log("saliste del videojuego");
}

static const TypeRegistrar<boatAxis> regBoatAxis("boatAxis");

}  // namespace dusk
