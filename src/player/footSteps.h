#pragma once
// A footfall of the walk animation: a step sound and a puff of dust, both
// chosen by the surface under the player (grass unless a zone says otherwise).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class AudioClip;
class AudioSource;
class ParticleEffect;

class footSteps : public Behaviour {
public:
    bool onWood = false, onCropDirt = false, onStone = false;
    Ref<AudioSource> source;  // the audio source on this object unless the scene names one
    const AudioClip* dirtStep = nullptr;
    const AudioClip* woodStep = nullptr;
    Ref<ParticleEffect> stepSmoke;
    Color grass = Color::white(), wood = Color::white(), cropDirt = Color::white();
    // Optional: a second source that lays the surface's own texture under each step
    // (blades brushing, soil crumbling, grit on stone, boards giving), at the step's
    // drawn loudness; the step itself stays the clip above.
    Ref<AudioSource> surfaceSource;
    const AudioClip* grassLayer = nullptr;
    const AudioClip* soilLayer = nullptr;
    const AudioClip* stoneLayer = nullptr;
    const AudioClip* woodLayer = nullptr;
    float layerVolume = 0.5f;  // the texture under the loudest step of its surface

    void reflect(FieldVisitor& v) override;
    void awake() override;

    // Called by the walk animation's footfall events.
    void stepSound();

private:
    void step(const AudioClip* clip, float minVolume, float maxVolume, float minPitch, float maxPitch, Color dust,
              const AudioClip* layer);
};

// A surface zone: switches the player's step surface on entering, and clears
// every surface on leaving.
class changeStepSound : public Behaviour {
public:
    Ref<dusk::footSteps> footSteps;
    bool isWood = false, isCropDirt = false, isStone = false;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace dusk
