#pragma once
// The well. Only what the shop reaches so far: how fast it fills the can.
#include "platform/core/Component.h"

namespace dusk {

class getWater : public Behaviour {
public:
    int refillSpeed = 8;  // units per second; the shop's well upgrade adds to it

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("refillSpeed", refillSpeed);
    }
};

}  // namespace dusk
