#pragma once
// Minimal stand-in until the candles land: the start event only enables it.
// The threats' own class replaces this file.
#include "platform/core/Component.h"

namespace dusk {

class candleMonster : public Behaviour {
public:
    void reflect(FieldVisitor& v) override;
};

}  // namespace dusk
