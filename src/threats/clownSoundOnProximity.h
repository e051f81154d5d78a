#pragma once
// A clown's sound that plays the first time the player comes near, once per scene load.
#include "platform/core/Component.h"

namespace dusk {

class AudioSource;

class clownSoundOnProximity : public Behaviour {
public:
    Ref<AudioSource> source;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace dusk
