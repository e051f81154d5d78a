#pragma once
// HUD helpers: P shows and hides the HUD (the first press shows it), and a
// menu button plays a soft sound when the pointer comes over it.
#include "platform/core/Component.h"

namespace dusk {

class AudioClip;
class AudioSource;

class UIhider : public Behaviour {
public:
    Ref<GameObject> canvas;  // the HUD
    bool showNext = true;

    void reflect(FieldVisitor& v) override;
    void update() override;
};

class buttonsOver : public Behaviour {
public:
    const AudioClip* mouseOverSFX = nullptr;
    Ref<AudioSource> ownSound;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;

    // Bound to the pointer entering the button.
    void SoundHover();
};

}  // namespace dusk
