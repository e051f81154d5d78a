#pragma once
// Holding Backspace for 8 s erases every stored key.
#include "platform/core/Component.h"

namespace dusk {

class AudioSource;

class deleteSaveData : public Behaviour {
public:
    static constexpr float holdSeconds = 8;
    float timeRemaining = holdSeconds;
    Ref<AudioSource> deletedSound;

    void reflect(FieldVisitor& v) override;
    void update() override;
};

}  // namespace dusk
