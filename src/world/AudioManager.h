#pragma once
// The ambience follows the day and night cycle with a cross-fade between the
// day track and the two night layers; the master volume comes from the settings.
#include "platform/core/Component.h"
#include "world/lightCycle.h"

namespace dusk {

class AudioSource;

class AudioManager : public Behaviour {
public:
    Ref<dusk::lightCycle> lightCycle;
    Ref<AudioSource> dayAmbience;
    Ref<AudioSource> nightAmbience, nightAmbience2;
    bool switchSound = false;
    float fadeTime = 2;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    // From the fixed day or night volumes to the other ones, never from the current ones.
    Sequence crossFade(bool toNight);
};

}  // namespace dusk
