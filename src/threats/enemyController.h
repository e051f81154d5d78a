#pragma once
// Minimal stand-in until the ghoul lands: only the flag the start event sets.
// The threats' own class replaces this file.
#include "platform/core/Component.h"

namespace dusk {

class enemyController : public Behaviour {
public:
    bool goHome = false;

    void reflect(FieldVisitor& v) override;
};

}  // namespace dusk
