#pragma once
// The crow's flight and voice.
//   crowFlying: starts the flight animation.
//   crowSpeakVoice: the voice clip, a little different every time; its
//     speakSound() is called by an event of the crow's speaking animation.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;

class crowFlying : public Behaviour {
public:
    Ref<Animator> anim;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
};

class crowSpeakVoice : public Behaviour {
public:
    Ref<AudioSource> source;  // taken at start
    const AudioClip* voice = nullptr;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void speakSound();
};

}  // namespace dusk
