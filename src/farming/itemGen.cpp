/*
 * Draws for a random item at intervals and, on a win, has a crow bring it for the player to
 * collect. update starts the generator once, drawLoop picks and draws, deliver starts the timed
 * drop and departure, and onTriggerStay hands the item over. Two fields tie these together:
 * `filled` holds back new picks from a win until collection, and randomSelectItem is 1 to 3 for a
 * fresh pick and the same number negated once drawn, which tells onTriggerStay what to give.
 */
#include "farming/itemGen.h"

#include "farming/SceneRefs.h"
#include "farming/recycler.h"
#include "input/InputActions.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "player/moneyCount.h"
#include "player/playerController.h"

namespace dusk {
namespace {
constexpr double dropDelay = 3;  // the carrying crow holds the item this long
constexpr double crowVisit = 6;  // the delivering crow stays this long
// Odds per draw: r < limit out of [0, range).
constexpr int stickRange = 101, stickLimit = 5;
// 47 of 1001 values win, about 4.7 %; the stick's 5 of 101 is about 5 %. Each applies only after
// that kind was picked.
constexpr int fiberRange = 1001, fiberLimit = 47;
// Only 0 out of 0 to 100 wins, about 1 %.
constexpr int coinRange = 101, coinLimit = 1;  // r <= 0
}  // namespace

void itemGen::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("moneyCount", moneyCount);
    v("playerController", playerController);
    v("recycler", recycler);
    v("timeToStart", timeToStart);
    v("timeToGenerateAgain", timeToGenerateAgain);
    v("filled", filled);
    v("randomSelectItem", randomSelectItem);
    v("generatorStarted", generatorStarted);
    v("crowGiveEntity", crowGiveEntity);
    v("stickCrow", stickCrow);
    v("fiberCrow", fiberCrow);
    v("irisCrow", irisCrow);
    v("stickItem", stickItem);
    v("fiberItem", fiberItem);
    v("irisCoinItem", irisCoinItem);
    v("outlineStick", outlineStick);
    v("outlineFiber", outlineFiber);
    v("outlineIrisCoin", outlineIrisCoin);
    v("stickIcon", stickIcon);
    v("fiberIcon", fiberIcon);
    v("irisCoinIcon", irisCoinIcon);
    v("stickRecycler", stickRecycler);
    v("fiberRecycler", fiberRecycler);
    v("coinRecycler", coinRecycler);
}

void itemGen::update() {
    // The flag is set before the sequence starts and is not cleared in this class, so later frames
    // cannot start a second loop. Once started, the loop goes on even if timeIsRunning turns
    // false.
    if (playerController->timeIsRunning && !generatorStarted) {
        generatorStarted = true;
        startSequence(startGenerator());
    }
}

Sequence itemGen::startGenerator() {
    co_await wait(timeToStart);
    startSequence(drawLoop());
}

void itemGen::setOutlines(bool shown) {
    farm::setShown(outlineStick, shown);
    farm::setShown(outlineFiber, shown);
    farm::setShown(outlineIrisCoin, shown);
}

Sequence itemGen::drawLoop() {
    Random& rng = engine().random();
    for (;;) {
        // The upper bound is left out, so the pick is 1, 2 or 3. While an item is waiting the old
        // negative number stays, none of the tests below match, and the pass only waits.
        if (!filled) {
            randomSelectItem = rng.range(1, 4);
            setOutlines(false);
        }
        if (randomSelectItem == 1) {
            log("Stick Selected");
            // Negated before the draw, win or lose, so the number marks a kind that has had its
            // draw.
            randomSelectItem = -1;
            if (rng.range(0, stickRange) < stickLimit)
                deliver("Success Stick", stickCrow, stickItem);
            else
                log("Failed Stick");
        }
        if (randomSelectItem == 2) {
            log("Fiber Selected");
            randomSelectItem = -2;
            if (rng.range(0, fiberRange) < fiberLimit)
                deliver("Success Fiber", fiberCrow, fiberItem);
            else
                log("Failed Fiber");
        }
        if (randomSelectItem == 3) {
            log("IrisCoin Selected");
            randomSelectItem = -3;
            if (rng.range(0, coinRange) < coinLimit)
                deliver("Success IrisCoin", irisCrow, irisCoinItem);
            else
                log("Failed IrisCoin");
        }
        // The loop has no exit, so this wait is what hands control back to the engine on each
        // pass.
        co_await wait(timeToGenerateAgain);
    }
}

void itemGen::deliver(const char* successLine, const Ref<GameObject>& carryingCrow, const Ref<GameObject>& item) {
    log(successLine);
    // Set at the win and not at the drop three seconds later, so the loop cannot pick another kind
    // while the crow still carries this one.
    filled = true;
    farm::setShown(crowGiveEntity, true);
    farm::setShown(carryingCrow, true);
    // Both sequences count from now: the item appears after 3 s, and crowGiveEntity is hidden
    // after 6 s.
    startSequence(dropItem(carryingCrow, item));
    startSequence(crowLeaves());
}

// The references are taken by value because the sequence goes on after deliver has returned;
// reference parameters could dangle after the wait.
Sequence itemGen::dropItem(Ref<GameObject> carryingCrow, Ref<GameObject> item) {
    co_await wait(dropDelay);
    farm::setShown(item, true);
    farm::setShown(carryingCrow, false);
    // Enabled together with the item and disabled again when it is collected, so after a pickup
    // nothing can be collected until the next drop.
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(true);
}

Sequence itemGen::crowLeaves() {
    co_await wait(crowVisit);
    farm::setShown(crowGiveEntity, false);
}

void itemGen::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == "Player") setOutlines(true);
}

void itemGen::onTriggerExit(Collider& other) {
    if (other.gameObject()->tag == "Player") setOutlines(false);
}

void itemGen::onTriggerStay(Collider& other) {
    if (other.gameObject()->tag != "Player" || !uses::itemCollect.test()) return;
    // Lets drawLoop pick again on its next pass. randomSelectItem still names the collected kind
    // here, since this call runs to its end without waiting.
    filled = false;
    // Without this, the next stay call with the input held could count the same item again.
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* s = getComponent<AudioSource>()) s->play();
    switch (randomSelectItem) {
        case -1:
            moneyCount->numStick += 1;
            farm::setShown(stickIcon, true);
            farm::setShown(stickRecycler, true);
            farm::setShown(stickItem, false);
            recycler->stickUnlock = true;
            break;
        case -2:
            moneyCount->numFiber += 1;
            farm::setShown(fiberIcon, true);
            farm::setShown(fiberRecycler, true);
            farm::setShown(fiberItem, false);
            recycler->fiberUnlock = true;
            break;
        case -3:
            moneyCount->numIrisCoin += 1;
            farm::setShown(irisCoinIcon, true);
            farm::setShown(coinRecycler, true);
            farm::setShown(irisCoinItem, false);
            recycler->coinUnlock = true;
            break;
        // A number outside -1 to -3 names no drawn item, so nothing is counted or unlocked.
        default:
            break;
    }
}

static const TypeRegistrar<itemGen> regItemGen("itemGen");

}  // namespace dusk
