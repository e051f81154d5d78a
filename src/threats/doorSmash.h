#pragma once
// A door that bangs when a monster tagged "Enemy" passes, at most once every 120 s.
#include "platform/core/Component.h"

namespace dusk {

class AudioSource;

class doorSmash : public Behaviour {
public:
    Ref<AudioSource> source;  // taken at start
    bool alreadyPlayed = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence rearm();
};

}  // namespace dusk
