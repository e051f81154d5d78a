#pragma once
// The night's clown visit; only the re-arm flag the day and night cycle clears lives here so far.
#include "platform/core/Component.h"

namespace dusk {

class clownController : public Behaviour {
public:
    bool clownCalled = false;  // the clowns came this night

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("clownCalled", clownCalled);
    }
};

}  // namespace dusk
