/*
 * Refills the watering can while the player holds the input inside the well's trigger. Each stay
 * call adds one frame's worth of water and sets the winch, bucket, sound and prompt to match, and
 * stopDrawing puts them back on release, when the can is full, or on leaving. The water level
 * lives in moneyCount, so a stay call without it does nothing.
 */
#include "farming/getWater.h"

#include "farming/SceneRefs.h"
#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "player/moneyCount.h"

namespace dusk {
namespace {
constexpr int refillSpeedAtStart = 8;
// The can counts as full this close below its size.
constexpr double fullTolerance = 0.015;
constexpr double dryCanRearmDelay = 1.0;
}  // namespace

void getWater::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("gameManager", gameManager);
    v("refillSpeed", refillSpeed);
    v("handle", handle);
    v("bucket", bucket);
    v("sfx", sfx);
    v("vialWaterEdge", vialWaterEdge);
    v("holdF", holdF);
}

void getWater::start() { refillSpeed = refillSpeedAtStart; }

void getWater::stopDrawing(bool showPrompt) {
    handle->setBool("spin", false);
    bucket->setBool("down", false);
    farm::setShown(sfx, false);
    farm::setShown(holdF, showPrompt);
}

void getWater::onTriggerStay(Collider& other) {
    moneyCount* m = farm::componentOn<moneyCount>(gameManager);
    if (!m) return;
    // With a maxWater of 50, drawing is possible up to 49.985.
    if (static_cast<double>(m->water) <= static_cast<double>(m->maxWater) - fullTolerance) {
        if (other.gameObject()->tag == "Player" && uses::refillWater.test()) {
            // Scaled by the frame time, so the rate does not depend on the frame rate: a speed of
            // 8 adds 0.16 in a frame of 0.02 s.
            m->water += static_cast<float>(refillSpeed) * engine().time().deltaTime();
            handle->setBool("spin", true);
            bucket->setBool("down", true);
            farm::setShown(sfx, true);
            farm::setShown(vialWaterEdge, true);
            startSequence(rearmDryCan());
            farm::setShown(holdF, false);
        } else {
            stopDrawing(true);
        }
    }
    // Checked after the water is added, so the frame that fills the can also stops the winch and
    // hides the prompt.
    if (m->water >= m->maxWater) stopDrawing(false);
}

void getWater::onTriggerExit(Collider& /*other*/) { stopDrawing(false); }

Sequence getWater::rearmDryCan() {
    co_await wait(dryCanRearmDelay);
    if (moneyCount* m = farm::componentOn<moneyCount>(gameManager)) m->alreadyOut = false;
}

static const TypeRegistrar<getWater> regGetWater("getWater");

}  // namespace dusk
