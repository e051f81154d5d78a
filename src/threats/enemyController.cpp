/*
 * Moves a monster along waypoints or after the player, and handles the catch. Each update picks a
 * destination, turns the art to match the movement, and checks whether the monster has left the
 * map. A catch in the trigger marks the player dead and shows the game-over panel, and afterCatch
 * later sends the monster away. Leaving the map hides it, resets its route and hands control back
 * to loop1.
 */
#include "threats/enemyController.h"

#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "threats/loop1.h"
#include "threats/sceneRefs.h"

namespace dusk {
namespace {
constexpr float arrivalDistance = 0.2f;
constexpr float facingScale = 0.2f;  // the art faces left at positive scale
constexpr double catchToLeave = 2.75;
}  // namespace

void enemyController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("agent", agent);
    v("player", player);
    v("followPlayer", followPlayer);
    v("goHome", goHome);
    v("waypoints", waypoints);
    v("waypointIndex", waypointIndex);
    v("monster", monster);
    v("body", body);
    v("attackSource", attackSource);
    v("playerController", playerController);
    v("gameOverPanel", gameOverPanel);
    v("retryFirstButton", retryFirstButton);
    v("waypoint1", waypoint1);
    v("waypoint2", waypoint2);
    v("loop1", loop1);
    v("loop1Item", loop1Item);
    v("attacked", attacked);
}

void enemyController::start() { agent = getComponent<NavAgent>(); }

void enemyController::update() {
    // 1. Destination: the player, or the next patrol point once this one is reached.
    if (followPlayer && !goHome) {
        // Set anew each frame because the player moves; patrol points are set only on arrival.
        if (GameObject* target = player.get()) agent->setDestination(target->position());
    } else if (!waypoints.empty() && agent->remainingDistance() < arrivalDistance) {
        // Wraps at the end: with three points, index 2 becomes 3 % 3 = 0.
        waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
        // The remainder of a negative number can be negative, so with three points a stored -5
        // gives -4 % 3 = -1 and is put back to 0.
        if (waypointIndex < 0) waypointIndex = 0;
        if (GameObject* point = waypoints[static_cast<size_t>(waypointIndex)].get())
            agent->setDestination(point->position());
    }

    // 2. Facing.
    if (GameObject* look = monster.get()) {
        const float vx = agent->velocity().x;
        // At exactly zero sideways speed neither branch runs, and the monster keeps its last
        // facing.
        if (vx > 0)
            look->localScale.x = -facingScale;
        else if (vx < 0)
            look->localScale.x = facingScale;
    }

    // 3. Off the map: gone until the next visit.
    const float x = gameObject()->position().x;
    if (x < mapMinX || x > mapMaxX) {
        goHome = false;
        // Gone, it forgets the road: placed at its spawn again, it takes its next point afresh.
        agent->resetPath();
        // The object goes inactive first, but the calls below still run, ending with loop1 taking
        // over once its item is shown again.
        gameObject()->setActive(false);
        waypoint1->setBool("leave", false);
        waypoint2->setBool("leave", false);
        setShown(loop1Item, true);
        loop1->StartLoop1();
    }
}

void enemyController::onTriggerEnter(Collider& other) {
    if (attacked || other.gameObject()->tag != "Player") return;
    // Nothing in this class clears the flag, so a second entry does not repeat the attack or the
    // panel.
    attacked = true;
    body->setTrigger("attack");
    body->setBool("Move", false);
    attackSource->play();
    if (auto* pc = componentOn<dusk::playerController>(playerController)) pc->isDead = true;
    startSequence(afterCatch());
    setShown(gameOverPanel, true);
    UISystem::clearSelection();
    UISystem::setSelected(retryFirstButton.get());
    // Even odds between the two attack looks.
    body->setBool("clickerHead", engine().random().value() >= 0.5f);
}

Sequence enemyController::afterCatch() {
    co_await wait(catchToLeave);
    // With goHome set, update falls through to the waypoints even if followPlayer is turned on
    // again, until the monster crosses the map edge.
    followPlayer = false;
    goHome = true;
    body->setBool("Move", true);
    // The panel has been up since the catch; the pointer appears only now, 2.75 s later.
    showPointer();
}

static const TypeRegistrar<enemyController> reg("enemyController");

}  // namespace dusk
