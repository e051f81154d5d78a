#pragma once
// The player's lantern. Only what the shop reaches so far: the refill after an oil purchase.
#include "platform/core/Component.h"

namespace dusk {

class lantern : public Behaviour {
public:
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v.operation("refillOil", [this] { refillOil(); });
    }
    // Relights a lantern that ran dry; the oil itself is the gauge's.
    void refillOil() {}
};

}  // namespace dusk
