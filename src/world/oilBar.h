#pragma once
// The lantern's oil gauge. Only what the shop reaches so far: the amount and the refill.
#include "platform/core/Component.h"

namespace dusk {

class oilBar : public Behaviour {
public:
    float oilAmount = 100;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("oilAmount", oilAmount);
        v.operation("oilBarRefill", [this] { oilBarRefill(); });
    }
    void oilBarRefill() { oilAmount += 50; }
};

}  // namespace dusk
