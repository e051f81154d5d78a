#pragma once
// Minimal stand-in until the clowns land: only what the ghoul's visits read.
#include "platform/core/Component.h"

namespace dusk {

class clownController : public Behaviour {
public:
    bool clownOnMap = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("clownOnMap", clownOnMap);
    }
};

}  // namespace dusk
