#include "threats/slowDownPlayer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "player/playerController.h"
#include "threats/shadowMonsterController.h"

namespace dusk {
namespace {
constexpr float lossEvery = 0.4f;
constexpr float speedLoss = 0.4f;
constexpr double releaseAfter = 2;
constexpr float walkingFloor = 1.5f;
}  // namespace

void slowDownPlayer::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("playerController", playerController);
    v("shadowMonsterController", shadowMonsterController);
    v("attacking", attacking);
    v("onRange", onRange);
    v("cd", cd);
}

void slowDownPlayer::update() {
    if (shadowMonsterController->followPlayer) {
        attacking = true;
        cd -= engine().time().deltaTime();
    } else {
        attacking = false;
        startSequence(release());
    }
    if (cd <= 0 && onRange) {
        cd = lossEvery;
        // Never below the walking floor, even for the rest of this frame.
        const float floor = playerController->minSpeed > 0 ? playerController->minSpeed : walkingFloor;
        playerController->speed = std::max(floor, playerController->speed - speedLoss);
        playerController->beingSlowedDown = true;
    }
}

void slowDownPlayer::onTriggerStay(Collider& other) {
    if (other.gameObject()->tag != "Player" || !attacking) return;
    onRange = true;
    stopAllSequences();
}

void slowDownPlayer::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    onRange = false;
    startSequence(release());
    if (!playerController->isRunning) playerController->speed = playerController->regularSpeed;
}

// Hidden with the monster, the aura hears no leave; a stale "in range" would slow the
// player from afar at the next hunt.
void slowDownPlayer::onDisable() { onRange = false; }

Sequence slowDownPlayer::release() {
    co_await wait(releaseAfter);
    playerController->beingSlowedDown = false;
}

static const TypeRegistrar<slowDownPlayer> reg("slowDownPlayer");

}  // namespace dusk
