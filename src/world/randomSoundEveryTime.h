#pragma once
// Places that sound alive while the player is near: a zone plays a random
// clip of the day or night list at intervals, 1.7 times as often by day; and
// the saw that an animation makes rasp with its dust.
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class AudioClip;
class AudioSource;
class ParticleEffect;
class lightCycle;

class randomSoundEveryTime : public Behaviour {
public:
    Ref<dusk::lightCycle> lightCycle;
    std::vector<const AudioClip*> dayAudioClips, nightAudioClips;
    float soundCD = 10;
    float dayPitch = 1, nightPitch = 1;
    float dayVolume = 1, nightVolume = 1;
    float timer = 0;
    Ref<AudioSource> emitter;  // the zone's own audio source, taken at start
    bool playerInside = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void playClip();
};

class sawSound : public Behaviour {
public:
    Ref<AudioSource> source;
    Ref<ParticleEffect> parts;

    void reflect(FieldVisitor& v) override;
    // Called by the sawing animation.
    void sawerSound();
};

}  // namespace dusk
