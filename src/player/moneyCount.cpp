/*
 * Redraws the money counter and the water gauge every frame from public fields, so code that
 * changes those fields has nothing to notify. When the water runs out, update() starts a delayed
 * sequence that hides `waterEdge`.
 */
#include "player/moneyCount.h"

#include <string>

#include "input/PointerModes.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
constexpr float gaugeBlendPerSecond = 3;
constexpr double dryCanDelay = 0.5;
}  // namespace

void moneyCount::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("count", count);
    v("totalMoney", totalMoney);
    v("text", text);
    v("water", water);
    v("waterBar", waterBar);
    v("maxWater", maxWater);
    v("seed1Obtained", seed1Obtained);
    v("waterEdge", waterEdge);
    v("numSeeds1", numSeeds1);
    v("numSeeds2", numSeeds2);
    v("numSeeds3", numSeeds3);
    v("numSeeds4", numSeeds4);
    v("numSeeds5", numSeeds5);
    v("numStick", numStick);
    v("numFiber", numFiber);
    v("numIrisCoin", numIrisCoin);
    v("waterLerp", waterLerp);
    v("alreadyOut", alreadyOut);
}

void moneyCount::start() {
    water = maxWater;
    pointerForGameStart();
}

void moneyCount::update() {
    if (text) text->text = std::to_string(count);
    if (water > maxWater) water = maxWater;
    if (waterBar) {
        const float target = maxWater > 0 ? water / maxWater : 0;
        // Covers a fraction of the remaining gap: after a 0.02 s frame the blend is 3 * 0.02 =
        // 0.06, so a gap of 0.5 shrinks by 0.03. The clamp keeps a long frame from overshooting.
        waterBar->setValue(lerp(waterBar->value(), target, clamp01(waterLerp)));
    }
    waterLerp = gaugeBlendPerSecond * engine().time().deltaTime();
    if (water <= 0 && !alreadyOut) {
        // Set before the sequence starts; otherwise every frame at zero water would start another
        // one.
        alreadyOut = true;
        startSequence(hideWaterEdge());
    }
}

Sequence moneyCount::hideWaterEdge() {
    co_await wait(dryCanDelay);
    if (waterEdge) waterEdge->setActive(false);
}

static const TypeRegistrar<moneyCount> reg("moneyCount");

}  // namespace dusk
