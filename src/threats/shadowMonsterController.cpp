/*
 * Drives one appearance of the monster, from its first update to the moment it switches its own
 * object off. The appearance ends by age, through life(), or by touch, through afterCatch(); both
 * go through vanish(), which stops the hunt and starts resetSequence(). That last step restores
 * position, speed and candles and re-arms runHide, so the same object can be used again.
 * followPlayer is not raised here, and slowDownPlayer reads it to know when its aura works.
 */
#include "threats/shadowMonsterController.h"

#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "threats/candleMonster.h"
#include "threats/sceneRefs.h"

namespace dusk {
namespace {
constexpr float facingScale = 0.18f;
constexpr double lifeLength = 30;
constexpr double catchToVanish = 1;
constexpr double sinkLength = 5;
constexpr float fullCandles = 100;
}  // namespace

void shadowMonsterController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("agent", agent);
    v("normalSpeed", normalSpeed);
    v("spawnPosition", spawnPosition);
    v("player", player);
    v("monster", monster);
    v("followPlayer", followPlayer);
    v("runHide", runHide);
    v("playerController", playerController);
    v("candleMonster", candleMonster);
    v("shadowAnim", shadowAnim);
    v("circleShadow", circleShadow);
    v("circleShadowObj", circleShadowObj);
    v("shadowSound", shadowSound);
    v("gameOverPanel", gameOverPanel);
    v("retryFirstButton", retryFirstButton);
}

void shadowMonsterController::start() {
    agent = getComponent<NavAgent>();
    // Saved because a catch and vanish() set the agent's speed to 0; resetSequence() puts this
    // value back.
    normalSpeed = agent->speed;
    spawnPosition = gameObject()->position();
}

void shadowMonsterController::update() {
    // A one-shot: the first update starts the life timer and clears the flag, otherwise each frame
    // would start another. A life with no catch lasts 30 seconds plus 5 of sinking.
    if (runHide) {
        startSequence(life());
        runHide = false;
    }
    if (followPlayer) {
        if (GameObject* target = player.get()) agent->setDestination(target->position());
    }
    if (GameObject* look = monster.get()) {
        // Moving right gives -0.18 and moving left 0.18; at exactly 0 the last facing is kept.
        const float vx = agent->velocity().x;
        if (vx > 0)
            look->localScale.x = -facingScale;
        else if (vx < 0)
            look->localScale.x = facingScale;
    }
}

Sequence shadowMonsterController::life() {
    co_await wait(lifeLength);
    vanish();
}

void shadowMonsterController::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    startSequence(afterCatch());
    if (auto* voice = getComponent<AudioSource>()) voice->play();
    shadowAnim->setTrigger("attack");
    // followPlayer stays true for the second before vanish(), so the destination is still updated;
    // zero speed is what holds the monster in place.
    agent->speed = 0;
    playerController->isDead = true;
    setShown(gameOverPanel, true);
    UISystem::clearSelection();
    UISystem::setSelected(retryFirstButton.get());
    // With the box off, the same touch cannot start a second catch.
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
}

Sequence shadowMonsterController::afterCatch() {
    co_await wait(catchToVanish);
    vanish();
    showPointer();
}

void shadowMonsterController::vanish() {
    // This also stops the countdown by which the aura takes speed from the player.
    followPlayer = false;
    agent->speed = 0;
    setShown(circleShadowObj, true);
    circleShadow->play("circleShadowOut");
    shadowSound->play("shadowMonsterSoundOut");
    shadowAnim->setTrigger("hide");
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
    // The aura may have worn the player's speed down, so it is given back at once rather than
    // after the sinking.
    playerController->speed = playerController->regularSpeed;
    startSequence(resetSequence());
}

Sequence shadowMonsterController::resetSequence() {
    co_await wait(sinkLength);
    gameObject()->setPosition(spawnPosition);
    // Hidden, it forgets the hunt: risen again, it stands until it hunts anew.
    agent->resetPath();
    candleMonster->timer = fullCandles;
    candleMonster->restartCandle = true;
    agent->speed = normalSpeed;
    setShown(circleShadowObj, false);
    // Set before the object goes inactive, so the first update after it is shown again starts a
    // new life timer.
    runHide = true;
    gameObject()->setActive(false);
}

static const TypeRegistrar<shadowMonsterController> reg("shadowMonsterController");

}  // namespace dusk
