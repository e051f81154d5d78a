/*
 * Moves a deer that walks and pauses, and turns it into a wendigo for a short chase when the
 * player stays within its trigger. update() handles pace, destination, facing, bite and detection
 * radius each frame, while transformation() changes form, speed and colliders on a timer. canKill
 * joins the two: while false, the walk-and-pause cycle runs and contact starts a transformation;
 * while true, the cycle is held and contact is the catch. safeZone switches followPlayer from
 * outside, which changes the destination but not the form.
 */
#include "threats/wendigoController.h"

#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "threats/sceneRefs.h"
#include "world/lightCycle.h"

namespace dusk {
namespace {
constexpr float waypointReached = 0.1f;
constexpr float biteDistance = 1.5f;
constexpr float deerFacing = 0.2f;  // both looks face left at positive scale
constexpr float wendigoFacing = 0.226f;
// A daytime radius of 10 shrinks to about 6.06 at night.
constexpr float nightRadiusDivisor = 1.65f;
constexpr double roarLength = 0.4;
constexpr double riseLength = 1;
constexpr double chaseLength = 6;
constexpr float calmingSpeed = 0.4f;
constexpr double calmLength = 0.4;
constexpr double rearmLength = 5;

bool isPlayer(const Collider& c) { return c.gameObject()->tag == "Player"; }
}  // namespace

void wendigoController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("player", player);
    v("agent", agent);
    v("animDeer", animDeer);
    v("animWendigo", animWendigo);
    v("followPlayer", followPlayer);
    v("waypoint2", waypoint2);
    v("wendigoEntity", wendigoEntity);
    v("deerEntity", deerEntity);
    v("deer", deer);
    v("wendigo", wendigo);
    v("deerSpeed", deerSpeed);
    v("wendigoSpeed", wendigoSpeed);
    v("canKill", canKill);
    v("alreadyAttack", alreadyAttack);
    v("playerController", playerController);
    v("gameOverPanel", gameOverPanel);
    v("retryFirstButton", retryFirstButton);
    v("retryFocused", retryFocused);
    v("runStepsSound", runStepsSound);
    v("roarSound", roarSound);
    v("chaseSound", chaseSound);
    v("eatSound", eatSound);
    v("biteSound", biteSound);
    v("deerWalkSound", deerWalkSound);
    v("timeToIdle", timeToIdle);
    v("timeToWalk", timeToWalk);
    v("initialTimeToIdle", initialTimeToIdle);
    v("initialTimeToWalk", initialTimeToWalk);
    v("lightCycle", lightCycle);
    v("baseRadius", baseRadius);
}

void wendigoController::start() {
    agent = getComponent<NavAgent>();
    initialTimeToIdle = timeToIdle;
    initialTimeToWalk = timeToWalk;
    // Kept apart because update() rewrites the radius every frame; dividing the current radius
    // instead would shrink it again each night frame.
    if (auto* sphere = getComponent<SphereCollider>()) baseRadius = sphere->radius;
}

void wendigoController::update() {
    const float dt = engine().time().deltaTime();

    // 1-2. Walk and pause; a chase skips both but the walking time still runs down.
    timeToIdle -= dt;
    // Once the walking time is used up this runs every frame, holding the deer still while the
    // pause counts down.
    if (timeToIdle <= 0 && !canKill) {
        deerWalkSound->pause();
        animDeer->setBool("idle", true);
        agent->speed = 0;
        timeToWalk -= dt;
    }
    // The end of the pause reloads both counts, which closes the block above until the next walk
    // is over.
    if (timeToWalk <= 0 && !canKill) {
        deerWalkSound->play();
        agent->speed = deerSpeed;
        animDeer->setBool("idle", false);
        timeToIdle = initialTimeToIdle;
        timeToWalk = initialTimeToWalk;
    }

    // 3. Destination.
    if (followPlayer) {
        if (GameObject* target = player.get()) agent->setDestination(target->position());
    } else if (agent->remainingDistance() < waypointReached) {
        // A new destination is given only on arrival, so a deer that stops following first
        // finishes its path to where it last aimed.
        if (GameObject* place = waypoint2.get()) agent->setDestination(place->position());
    }

    // 4. Facing.
    const float vx = agent->velocity().x;
    // Standing still keeps the last facing. Both looks are turned, the hidden one too, so a change
    // of form does not flip the direction.
    if (vx != 0) {
        const float sign = vx > 0 ? -1.f : 1.f;
        if (GameObject* look = deer.get()) look->localScale.x = sign * deerFacing;
        if (GameObject* look = wendigo.get()) look->localScale.x = sign * wendigoFacing;
    }

    // 5. Bite when close; the clip is let finish so the bite is heard whole.
    if (followPlayer && !alreadyAttack && agent->remainingDistance() < biteDistance) {
        // alreadyAttack is set by the catch, so the bite does not start again once the player is
        // caught.
        animWendigo->setBool("attack", true);
        if (!biteSound->isPlaying()) biteSound->play();
    }

    // 6. Darkness hides the player: a smaller detection sphere at night.
    if (auto* sphere = getComponent<SphereCollider>())
        sphere->radius = lightCycle->isNight ? baseRadius / nightRadiusDivisor : baseRadius;
}

void wendigoController::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    if (!canKill) {
        startSequence(transformation());
        agent->speed = 0;
        animDeer->setTrigger("transform");
        setShown(roarSound, true);
        return;
    }
    // The catch.
    alreadyAttack = true;
    animWendigo->setBool("eat", true);
    if (auto* pc = componentOn<dusk::playerController>(playerController)) pc->isDead = true;
    setShown(gameOverPanel, true);
    // Ends the running transformation, whose later steps would clear canKill and bring the deer
    // back during the game-over screen.
    stopAllSequences();
    showPointer();
    setShown(runStepsSound, false);
    setShown(chaseSound, false);
    setShown(eatSound, true);
    // A wendigo that is still following keeps its speed; one that has lost the player stops where
    // it is.
    if (!followPlayer) agent->speed = 0;
    // Contact keeps calling this method, so the button is selected once; selecting it each time
    // would undo the player's own move through the menu.
    if (!retryFocused) {
        UISystem::clearSelection();
        UISystem::setSelected(retryFirstButton.get());
        retryFocused = true;
    }
}

Sequence wendigoController::transformation() {
    auto* sphere = getComponent<SphereCollider>();
    auto* box = getComponent<BoxCollider>();
    // Roaring.
    co_await wait(roarLength);
    // The wide sphere is for noticing the player; for the chase the box takes over as the collider
    // that catches.
    if (sphere) sphere->setEnabled(false);
    if (box) box->setEnabled(true);
    setShown(wendigoEntity, true);
    setShown(deerEntity, false);
    // Risen.
    co_await wait(riseLength);
    agent->speed = wendigoSpeed;
    // Set only after the rise, together with the chase speed, so contact does not kill while the
    // wendigo is still getting up.
    canKill = true;
    setShown(runStepsSound, true);
    setShown(chaseSound, true);
    // The chase.
    co_await wait(chaseLength);
    agent->speed = calmingSpeed;
    setShown(runStepsSound, false);
    if (box) box->setEnabled(false);
    // Clearing this gives the speed back to the walk-and-pause cycle in update(), whose walking
    // time kept running down during the chase.
    canKill = false;
    animWendigo->setTrigger("untransform");
    setShown(roarSound, false);
    // Calming.
    co_await wait(calmLength);
    setShown(deerEntity, true);
    setShown(wendigoEntity, false);
    agent->speed = deerSpeed;
    // Re-arming.
    co_await wait(rearmLength);
    // Left off for 5 seconds after the deer returns; turned on sooner, a player standing close
    // would set off the next transformation straight away.
    if (sphere) sphere->setEnabled(true);
    setShown(chaseSound, false);
}

static const TypeRegistrar<wendigoController> reg("wendigoController");

}  // namespace dusk
