#pragma once
// Keys that two devices can hold at once (the keyboard and the on-screen
// controls): a key is down while either holds it, and the InputState hears
// only the changes. Device-free, so it is testable without a display.
#include <array>
#include <bitset>

#include "platform/desktop/TouchControls.h"
#include "platform/input/InputState.h"

namespace dusk::desktop {

class InputFeed {
public:
    enum class From { Keyboard, Touch };
    void key(Key k, From from, bool down, InputState& input);
    // The window lost focus: the keyboard lets go of everything.
    void releaseKeyboard(InputState& input);
    // What the touch controls hold now: their keys, virtual buttons and stick.
    void touch(const TouchControls& controls, InputState& input);
    bool held(Key k, From from) const;

private:
    std::bitset<InputState::kKeys> keyboard_, touch_;
    std::bitset<InputState::kVirtual> virtual_;
    std::array<Key, TouchControls::kControls> fedKeys_{};  // Unknown until first fed
};

}  // namespace dusk::desktop
