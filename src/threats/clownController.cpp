/*
 * Schedules both clown visits as a chain of timed sequences started by update at nightfall. The
 * balloon clown's arrival starts the wait for the crying clown, so the second can't come before
 * the first. An arrival freezes the controller's animator, shows the clown and refills its timer;
 * a separate short wait then enables its trigger. The clowns themselves release the animator and
 * clownOnMap when they leave.
 */
#include "threats/clownController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "threats/clown1.h"
#include "threats/loop1.h"
#include "threats/showObject.h"
#include "world/lightCycle.h"

namespace dusk {
namespace {
// Whole seconds, upper bound excluded.
constexpr int balloonClownWaitMin = 50, balloonClownWaitMax = 90;
constexpr int cryingClownWaitMin = 60, cryingClownWaitMax = 100;
constexpr double ghoulDeferral = 25;
constexpr double balloonClownUnlockDelay = 5.5;
constexpr double cryingClownUnlockDelay = 2;

// Brings back the box that a clown switches off when it leaves; without this a reused clown could
// not notice the player.
void enableTrigger(const Ref<GameObject>& object) {
    if (!object) return;
    if (auto* box = object->getComponent<BoxCollider>()) box->setEnabled(true);
}
}  // namespace

void clownController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("lightCycle", lightCycle);
    v("loop1", loop1);
    v("clown", clown);
    v("clownie", clownie);
    v("balloonClown", balloonClown);
    v("clownCalled", clownCalled);
    v("haveBalloon", haveBalloon);
    v("clownOnMap", clownOnMap);
    v("anim", anim);
}

void clownController::start() { anim = getComponent<Animator>(); }

void clownController::update() {
    if (lightCycle->isNight && !clownCalled) {
        // Set before the sequence starts, so the following frames of the same night do not start
        // another.
        clownCalled = true;
        startSequence(clownCall());
    }
}

Sequence clownController::clownCall() {
    co_await wait(engine().random().range(balloonClownWaitMin, balloonClownWaitMax));
    // Checked once: a ghoul that leaves during the deferral does not bring the clown sooner.
    if (loop1->ghoulAttacking) co_await wait(ghoulDeferral);
    balloonClownArrives();
}

void clownController::balloonClownArrives() {
    anim->speed = 0;
    clownOnMap = true;
    showObject(clown, true);
    showObject(balloonClown, true);
    if (auto* c = clown ? clown->getComponent<clown1>() : nullptr) {
        // Refilled on each arrival, since the last visit left the timer spent or stopped partway.
        c->timer = c->defaultTime;
        c->timerRunning = true;
    }
    startSequence(balloonClownUnlock());
    // Counted from this arrival: with no ghoul the crying clown comes at the earliest 50 + 60 =
    // 110 s after nightfall, and at the latest 89 + 99 = 188 s.
    startSequence(cryingClownCall());
}

Sequence clownController::balloonClownUnlock() {
    co_await wait(balloonClownUnlockDelay);
    enableTrigger(clown);
}

Sequence clownController::cryingClownCall() {
    co_await wait(engine().random().range(cryingClownWaitMin, cryingClownWaitMax));
    if (loop1->ghoulAttacking) co_await wait(ghoulDeferral);
    cryingClownArrives();
}

void clownController::cryingClownArrives() {
    anim->speed = 0;
    clownOnMap = true;
    showObject(clownie, true);
    if (auto* c = clownie ? clownie->getComponent<clown2>() : nullptr) {
        c->timer = c->defaultTime;
        c->timerRunning = true;
    }
    startSequence(cryingClownUnlock());
}

Sequence clownController::cryingClownUnlock() {
    co_await wait(cryingClownUnlockDelay);
    enableTrigger(clownie);
}

static const TypeRegistrar<clownController> reg("clownController");

}  // namespace dusk
