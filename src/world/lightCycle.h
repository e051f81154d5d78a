#pragma once
// Minimal stand-in until the day and night cycle lands: only what the start
// event calls. The world's own class replaces this file.
#include "platform/core/Component.h"

namespace dusk {

class lightCycle : public Behaviour {
public:
    bool isNight = false;
    bool cycleStarted = false;  // goNight() was called

    void reflect(FieldVisitor& v) override;
    void goNight();
};

}  // namespace dusk
