#pragma once
// Stand-in until the day-and-night cycle lands: only the flag the clowns and scares read.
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
