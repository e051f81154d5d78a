/*
 * Runs the lantern's toggle and light together with the oil that limits it. The two classes watch
 * each other: lantern polls `empty` on the oilBar, and oilBar polls lanternUnequipped to decide
 * whether oil burns. Light changes go through startLightOn and startLightOff, which stop the
 * running fade before starting another, so at most one fade writes the intensity. A purchase has
 * two halves: oilBarRefill adds the oil, and refillOil brings back the light and the images.
 */
#include "world/lantern.h"

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "world/sceneRefs.h"

namespace dusk {
namespace {
constexpr float litIntensity = 3;     // where the light-on fade always lands
constexpr float burnFloor = -0.1f;    // oil stops burning at or below it
constexpr float refillAmount = 50;    // one oil purchase
constexpr float overfillLimit = 101;  // above it the gauge is cut back to full
constexpr float gaugeLerpPerSecond = 3;
}  // namespace

void lantern::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("lanternUnequipped", lanternUnequipped);
    v("lanternLight", lanternLight);
    v("intensityOff", intensityOff);
    v("intensityOn", intensityOn);
    v("switchTime", switchTime);
    v("player", player);
    v("oilManager", oilManager);
    v("lanternImg", lanternImg);
    v("lanternLightImg", lanternLightImg);
    v("lanternOn", lanternOn);
    v("lanternOff", lanternOff);
    v("emptyOil", emptyOil);
    v("lanternEquipSFX", lanternEquipSFX);
    v("lanternUnequipSFX", lanternUnequipSFX);
    v("lanternLightOnSFX", lanternLightOnSFX);
    v("lanternSFX", lanternSFX);
    v("lanternLightOn", lanternLightOn);
    v("lanternEmptyOil", lanternEmptyOil);
    v("playerController", playerController);
    v("deathHandled", deathHandled);
    v.operation("refillOil", [this] { refillOil(); });
}

void lantern::start() { oil_ = componentOf<oilBar>(oilManager); }

void lantern::update() {
    if (uses::lanternToggle.test() && !deathHandled) {
        // The value from before the flip picks the branch: a lantern that was put away now comes
        // out.
        const bool wasPutAway = lanternUnequipped;
        lanternUnequipped = !lanternUnequipped;
        if (wasPutAway) {
            player->setBool("lanternEquipped", true);
            lanternSFX->clip = lanternEquipSFX;
            lanternSFX->play();
            // With no oil the equip animation and sound still play, but this call leaves the light
            // off.
            startLightOn();
        } else {
            player->setBool("lanternEquipped", false);
            lanternSFX->clip = lanternUnequipSFX;
            lanternSFX->play();
            startLightOff();
        }
    }
    // emptyOil latches the event, so the sound and the fade-out run once and not on every frame
    // without oil. refillOil releases the latch.
    if (oil_->empty && !emptyOil) {
        emptyOil = true;
        startLightOff();
        if (auto* sprite = componentOf<SpriteRenderer>(lanternImg)) sprite->sprite = lanternOff;
        setShown(lanternLightImg, false);
        lanternEmptyOil->play();
    }
    // Puts the lantern away in the animator once; from then on deathHandled also blocks the
    // toggle.
    if (playerController->isDead && !deathHandled) {
        player->setBool("lanternEquipped", false);
        deathHandled = true;
    }
}

void lantern::refillOil() {
    // Must be cleared before startLightOn, which returns at once while it is set.
    emptyOil = false;
    if (!lanternUnequipped) startLightOn();
    if (auto* sprite = componentOf<SpriteRenderer>(lanternImg)) sprite->sprite = lanternOn;
    setShown(lanternLightImg, true);
}

void lantern::startLightOn() {
    // Without oil the fade ends before it begins, leaving a running fade-out alone.
    if (emptyOil) return;
    lanternLightOn->playOneShot(lanternLightOnSFX);
    stopAllSequences();  // the newest fade decides where the light ends
    startSequence(fadeLight(intensityOn, litIntensity));
}

void lantern::startLightOff() {
    stopAllSequences();
    startSequence(fadeLight(intensityOff, intensityOff));
}

Sequence lantern::fadeLight(float target, float end) {
    // Starting from the current intensity lets a fade that interrupts another continue without a
    // jump.
    const float from = lanternLight->intensity;
    float elapsed = 0;
    for (;;) {
        // Tested before the division below, so a zero switchTime goes straight to `end`. In a
        // normal fade the blend reaches `target` on one frame and `end` is written on the next.
        if (elapsed >= switchTime) {
            lanternLight->intensity = end;
            co_return;
        }
        elapsed += engine().time().deltaTime();
        lanternLight->intensity = lerp(from, target, clamp01(elapsed / switchTime));
        co_await nextFrame();
    }
}

static const TypeRegistrar<lantern> regLantern("lantern");

// ---------------------------------------------------------------- oil

void oilBar::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("oilAmount", oilAmount);
    v("maxOil", maxOil);
    v("wastePerSecond", wastePerSecond);
    v("oilSlider", oilSlider);
    v("lerpSpeed", lerpSpeed);
    v("player", player);
    v("empty", empty);
    v("oilEdge", oilEdge);
    v.operation("oilBarRefill", [this] { oilBarRefill(); });
}

void oilBar::start() { lantern_ = componentOf<lantern>(player); }

void oilBar::update() {
    const float dt = engine().time().deltaTime();
    const float full = maxOil != 0 ? oilAmount / maxOil : 0;  // a zero scale reads as an empty gauge
    // The gauge closes a share of the remaining gap each frame, using the share worked out on the
    // previous frame. A frame of 0.02 s gives 0.06, so a gap of 0.5 shrinks by 0.03.
    oilSlider->setValue(lerp(oilSlider->value(), full, lerpSpeed));
    lerpSpeed = gaugeLerpPerSecond * dt;
    // Burning goes on slightly past zero, so the amount does reach the `<= 0` test below; the last
    // step may pass the floor by one frame's use.
    if (!lantern_->lanternUnequipped && oilAmount > burnFloor) oilAmount -= wastePerSecond * dt;
    if (oilAmount <= 0) {
        empty = true;
        setShown(oilEdge, false);
    } else {
        empty = false;
    }
    // A purchase at 40 gives 90 and is kept; one at 60 gives 110 and is cut to 100. Amounts up to
    // 101 are left alone.
    if (oilAmount > overfillLimit) oilAmount = 100;
}

// Adds without a limit of its own; the next update cuts any excess.
void oilBar::oilBarRefill() { oilAmount += refillAmount; }

static const TypeRegistrar<oilBar> regOilBar("oilBar");

}  // namespace dusk
