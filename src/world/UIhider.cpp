/*
 * Switches the HUD on an input action and gives buttons a hover sound. SoundHover is published by
 * name in reflect, so a scene event can call it.
 */
#include "world/UIhider.h"

#include "input/InputActions.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "world/sceneRefs.h"

namespace dusk {

void UIhider::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("canvas", canvas);
    v("showNext", showNext);
}

void UIhider::update() {
    if (!uses::hideHud.test()) return;
    setShown(canvas, showNext);
    // Holds what the next press will apply, not what is on screen now.
    showNext = !showNext;
}

static const TypeRegistrar<UIhider> regUIhider("UIhider");

namespace {
constexpr float hoverVolume = 0.7f;
}  // namespace

void buttonsOver::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("mouseOverSFX", mouseOverSFX);
    v("ownSound", ownSound);
    v.operation("SoundHover", [this] { SoundHover(); });
}

void buttonsOver::start() {
    // A source assigned beforehand wins; the object's own is the fallback.
    if (!ownSound) ownSound = getComponent<AudioSource>();
}

void buttonsOver::SoundHover() { ownSound->playOneShot(mouseOverSFX, hoverVolume); }

static const TypeRegistrar<buttonsOver> regButtonsOver("buttonsOver");

}  // namespace dusk
