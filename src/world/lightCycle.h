#pragma once
// Minimal stand-in until the day and night cycle lands: only what the monsters read.
#include "platform/core/Component.h"

namespace dusk {

class lightCycle : public Behaviour {
public:
    bool isNight = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("isNight", isNight);
    }
};

}  // namespace dusk
