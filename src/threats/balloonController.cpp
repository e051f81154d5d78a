/*
 * Every frame this reads the velocity of the player's mover and sets two animator bools, so that
 * the balloon swings opposite to the walk.
 */
#include "threats/balloonController.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "player/playerController.h"

namespace dusk {
namespace {
// Sideways speed below this (walking mostly along the depth axis) keeps the balloon still.
constexpr float swaySpeed = 0.25f;
}  // namespace

void balloonController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("playerController", playerController);
    v("playerControllerScript", playerControllerScript);
    v("anim", anim);
}

void balloonController::update() {
    const Vec3 velocity = playerController->velocity();
    if (std::abs(velocity.x) > swaySpeed && velocity.length() > 0) {
        // The side comes from the player script, not from the sign of velocity.x: walking left
        // gives movingRight true and movingLeft false.
        const bool left = playerControllerScript->isMovingLeft;
        anim->setBool("movingLeft", !left);
        anim->setBool("movingRight", left);
    } else {
        anim->setBool("movingLeft", false);
        anim->setBool("movingRight", false);
    }
}

static const TypeRegistrar<balloonController> reg("balloonController");

}  // namespace dusk
