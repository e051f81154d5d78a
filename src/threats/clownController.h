#pragma once
// The night's clown visit: the re-arm flag the day and night cycle clears and
// whether a clown is on the map, which the ghoul's visits read.
#include "platform/core/Component.h"

namespace dusk {

class clownController : public Behaviour {
public:
    bool clownCalled = false;  // the clowns came this night
    bool clownOnMap = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("clownCalled", clownCalled);
        v("clownOnMap", clownOnMap);
    }
};

}  // namespace dusk
