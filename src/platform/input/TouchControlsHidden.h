#pragma once
// A screen with no play to control (a menu, a cinematic) carries this in its
// scene data: while it is active the on-screen stick and buttons are neither
// drawn nor take touches, and taps go to the UI.
#include "platform/core/Component.h"

namespace dusk {

class TouchControlsHidden : public Component {
public:
    static bool active() { return count_ > 0; }

protected:
    void onEnable() override { ++count_; }
    void onDisable() override { --count_; }

private:
    static inline int count_ = 0;
};

}  // namespace dusk
