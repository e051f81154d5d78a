/*
 * Three independent behaviours that rewrite part of an object's transform each frame. keepXscale
 * puts back the x scale saved at start, flipOnX mirrors an object according to the player's side,
 * and lookAtCam gives its object the camera's overall turn.
 */
#include "world/flipOnX.h"

#include "platform/core/Engine.h"
#include "platform/render/FollowCamera.h"
#include "world/sceneRefs.h"

namespace dusk {

void keepXscale::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("startScale", startScale);
}

void keepXscale::start() { startScale = gameObject()->localScale; }

// Only x is restored; changes made to the y and z scale remain.
void keepXscale::update() { gameObject()->localScale.x = startScale.x; }

static const TypeRegistrar<keepXscale> regKeepXscale("keepXscale");

void flipOnX::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("jugador", jugador);
    v("flippedObject", flippedObject);
}

void flipOnX::update() {
    GameObject* reference = objectOf(jugador);
    GameObject* flipped = objectOf(flippedObject);
    if (!reference || !flipped) return;
    const float x = reference->position().x, own = flipped->position().x;
    // At equal x neither branch runs, so the last facing is kept. The x scale becomes exactly -1
    // or 1, whatever it was before.
    if (x > own)
        flipped->localScale.x = -1;
    else if (x < own)
        flipped->localScale.x = 1;
}

static const TypeRegistrar<flipOnX> regFlipOnX("flipOnX");

void lookAtCam::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("cam", cam);
}

void lookAtCam::update() {
    GameObject* camera = objectOf(cam);
    if (!camera) return;
    // The camera's own angles, with the follow camera's extra turn and shake when it has one.
    const FollowCamera* follow = camera->getComponent<FollowCamera>();
    Vec3 angles = follow ? follow->viewRotation() : camera->localEulerAngles;
    for (GameObject* p = camera->parent(); p; p = p->parent()) angles += p->localEulerAngles;
    // Taking off this object's own parents turns the summed angles into local ones. A camera at y
    // 30 under a parent at 10, with an own parent at 15, gives 30 + 10 - 15 = 25.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent()) angles -= p->localEulerAngles;
    gameObject()->localEulerAngles = angles;
}

static const TypeRegistrar<lookAtCam> regLookAtCam("lookAtCam");

}  // namespace dusk
