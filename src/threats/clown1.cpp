/*
 * Runs the visits of two clowns linked by one balloon. The first hands it over when the player is
 * in range and presses the action, which sets haveBalloon on the shared clownController; the
 * second takes it back and clears the flag. Each counts down its own timer in update, and trigger
 * callbacks keep the range flag that update reads. A first clown that runs out of time just
 * leaves, while the second throws a tantrum, opens the doorway and chases the player until a catch
 * ends the game. Timed steps run as sequences beside update, so flags keep them from starting
 * twice.
 */
#include "threats/clown1.h"

#include "input/InputActions.h"
#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "threats/clownController.h"
#include "threats/showObject.h"

namespace dusk {
namespace {
constexpr double balloonClownLeaveTime = 4.2;
constexpr double cryingClownLeaveTime = 10;
constexpr double tantrumTime = 1;
constexpr double chaseStartTime = 3.4;
constexpr double gameOverDelay = 0.3;
constexpr float chaseSpeed = 10;

bool isPlayer(const Collider& other) { return other.gameObject() && other.gameObject()->tag == "Player"; }

// A clown has gone: the ghoul may come again and the controller's animation runs on.
void clownLeft(const Ref<clownController>& controller) {
    // Undoes what clownController sets on arrival, clownOnMap true and animator speed 0; both
    // clowns call this from leave().
    controller->clownOnMap = false;
    controller->anim->speed = 1;
}
}  // namespace

// ---------------------------------------------------------------- clown1

void clown1::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("defaultTime", defaultTime);
    v("timer", timer);
    v("timerRunning", timerRunning);
    v("atClownRange", atClownRange);
    v("balloonOutline", balloonOutline);
    v("balloon", balloon);
    v("playerBalloon", playerBalloon);
    v("clownController", clownController);
    v("anim", anim);
    v("musicBox", musicBox);
    v("leaveWithBalloonSound", leaveWithBalloonSound);
    v("source", source);
}

void clown1::start() {
    timerRunning = true;
    source = getComponent<AudioSource>();
}

void clown1::disableTrigger() {
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
}

void clown1::update() {
    if (timerRunning) timer -= engine().time().deltaTime();

    // Time is up: the clown leaves with its balloon (once, not in every frame until it is gone).
    if (timer <= 0 && !leaving_) {
        anim->setTrigger("exit");
        disableTrigger();
        // Switching the trigger off sends no leave, and the balloon is no longer on offer.
        atClownRange = false;
        showObject(balloon, false);
        showObject(leaveWithBalloonSound, true);
        startSequence(leave());
    }

    showObject(balloonOutline, atClownRange);

    if (atClownRange && uses::balloonHandOver.test()) {
        // Stops the countdown while it is above zero, so the time-out branch stays shut during the
        // 4.2 s before the object is hidden.
        timerRunning = false;
        disableTrigger();
        showObject(balloonOutline, false);
        showObject(balloon, false);
        atClownRange = false;
        showObject(playerBalloon, true);
        clownController->haveBalloon = true;
        anim->setTrigger("exit");
        source->play();
        musicBox->play("clownMusicBoxFade");
        // A second leave() would repeat the resets later, possibly on a clown that has been shown
        // again.
        if (!leaving_) startSequence(leave());
    }
}

Sequence clown1::leave() {
    leaving_ = true;
    co_await wait(balloonClownLeaveTime);
    clownLeft(clownController);
    // Nothing after this line waits, so the remaining resets follow directly although the object
    // is already inactive.
    gameObject()->setActive(false);
    musicBox->play("idle");
    // Hidden again so that the next time-out, on another night, plays it anew.
    showObject(leaveWithBalloonSound, false);
    leaving_ = false;
}

void clown1::onTriggerStay(Collider& other) {
    // Set again by every stay event, so clearing the flag lasts only if the box trigger is
    // switched off as well, as both ways of leaving do.
    if (isPlayer(other)) atClownRange = true;
}

void clown1::onTriggerExit(Collider& other) {
    if (isPlayer(other)) atClownRange = false;
}

// ---------------------------------------------------------------- clown2

void clown2::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("defaultTime", defaultTime);
    v("timer", timer);
    v("timerRunning", timerRunning);
    v("atClownieRange", atClownieRange);
    v("killerMode", killerMode);
    v("canKill", canKill);
    v("agent", agent);
    v("player", player);
    v("playerController", playerController);
    v("clownController", clownController);
    v("balloon", balloon);
    v("playerBalloon", playerBalloon);
    v("outline", outline);
    v("anim", anim);
    v("musicBox", musicBox);
    v("needs", needs);
    v("needsObj", needsObj);
    v("surface", surface);
    v("cabinDoorCollider", cabinDoorCollider);
    v("clownieRunSound", clownieRunSound);
    v("clownieCry", clownieCry);
    v("clownieGetMad", clownieGetMad);
    v("clownieAttackBalloon", clownieAttackBalloon);
    v("balloonPopFx", balloonPopFx);
    v("clownieAttackNoBalloon", clownieAttackNoBalloon);
    v("gameOverPanel", gameOverPanel);
    v("retryFirstButton", retryFirstButton);
    v("retryFocused", retryFocused);
    v("source", source);
}

void clown2::start() {
    source = getComponent<AudioSource>();
    agent = getComponent<NavAgent>();
    timerRunning = true;
    // The agent stands still until chaseStart gives it chaseSpeed.
    agent->speed = 0;
}

void clown2::update() {
    if (timerRunning) timer -= engine().time().deltaTime();

    // Patience ran out.
    if (timer < 0 && !killerMode) {
        // Acts as a latch: the timer keeps falling below zero, yet tantrum and chaseStart are
        // started once.
        killerMode = true;
        anim->setTrigger("killer");
        showObject(clownieGetMad, true);
        needs->setBool("popUp", false);
        startSequence(tantrum());
        startSequence(chaseStart());
    }

    if (!atClownieRange) {
        showObject(outline, false);
        needs->setBool("popUp", false);
    } else if (!canKill) {
        showObject(outline, true);
        needs->setBool("popUp", true);
    } else {
        // Being in range is deadly only once canKill is set, 3.4 s after patience ran out; until
        // then the same range shows the outline and the prompt.
        catchPlayer();
    }

    // The balloon must have come from clown1 first, and it no longer helps once killerMode is on,
    // even before the chase begins.
    if (atClownieRange && uses::balloonHandOver.test() && !killerMode && clownController->haveBalloon) handOver();

    if (canKill) agent->setDestination(positionOf(player, gameObject()->position()));
}

void clown2::handOver() {
    atClownieRange = false;
    // The timer has not gone below zero here, as killerMode is still off, so stopping it keeps the
    // killer turn from starting during the 10 s that leave() waits.
    timerRunning = false;
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
    showObject(outline, false);
    showObject(balloon, true);
    showObject(playerBalloon, false);
    clownController->haveBalloon = false;
    source->play();
    musicBox->play("clownMusicBoxFade");
    anim->setTrigger("exit");
    startSequence(leave());
}

Sequence clown2::tantrum() {
    // Runs beside chaseStart and ends first, at 1 s against 3.4 s, so the needs object is hidden
    // before the clown moves.
    co_await wait(tantrumTime);
    musicBox->play("clownMusicBoxFade");
    showObject(needsObj, false);
}

Sequence clown2::chaseStart() {
    co_await wait(chaseStartTime);
    clownieRunSound->play();
    showObject(clownieCry, false);
    // With the door's collider gone the map opens through the doorway.
    showObject(cabinDoorCollider, false);
    // Must come after the collider is hidden, or the rebuilt surface would still be blocked at the
    // door.
    surface->rebuild();
    agent->speed = chaseSpeed;
    // From here on update sends the agent to the player every frame and treats being in range as a
    // catch.
    canKill = true;
    // The query also returns a CharacterMover, which stays on. The box that handOver switches off
    // is not a capsule, so the loop leaves it alone and the range check goes on during the chase.
    for (auto* capsule : gameObject()->getComponents<CapsuleCollider>())
        if (!dynamic_cast<CharacterMover*>(capsule)) capsule->setEnabled(false);
}

Sequence clown2::leave() {
    co_await wait(cryingClownLeaveTime);
    showObject(clownieCry, true);
    clownLeft(clownController);
    // handOver put the balloon in the clown's hand; hiding it lets the next visit begin without
    // one.
    showObject(balloon, false);
    showObject(outline, false);
    gameObject()->setActive(false);
    musicBox->play("idle");
}

void clown2::catchPlayer() {
    // The catch is final: one game-over sequence, one attack.
    if (caught_) return;
    caught_ = true;
    startSequence(gameOver());
    anim->setTrigger("attack");
    // The player counts as dead at once, while the panel and pointer follow 0.3 s later in
    // gameOver().
    playerController->isDead = true;
}

Sequence clown2::gameOver() {
    co_await wait(gameOverDelay);
    clownieRunSound->stop();
    showObject(gameOverPanel, true);
    // Only the carried object is hidden; haveBalloon keeps its value, because the choice of attack
    // further down depends on it.
    showObject(playerBalloon, false);
    showPointer();
    if (!retryFocused) {
        UISystem::clearSelection();
        UISystem::setSelected(retryFirstButton.get());
        retryFocused = true;
    }
    if (clownController->haveBalloon) {
        showObject(clownieAttackBalloon, true);
        showObject(balloonPopFx, true);
    } else {
        showObject(clownieAttackNoBalloon, true);
    }
}

void clown2::onTriggerStay(Collider& other) {
    if (isPlayer(other)) atClownieRange = true;
}

void clown2::onTriggerExit(Collider& other) {
    if (isPlayer(other)) atClownieRange = false;
}

static const TypeRegistrar<clown1> reg1("clown1");
static const TypeRegistrar<clown2> reg2("clown2");

}  // namespace dusk
