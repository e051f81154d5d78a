/*
 * Merges two holders of each key, keyboard and touch, into the one state the InputState sees. Key
 * changes from both devices pass through key(), which compares the combined state before and
 * after. Virtual buttons have no keyboard side, so touch() tracks their changes itself.
 */
#include "platform/desktop/InputFeed.h"

namespace dusk::desktop {

void InputFeed::key(Key k, From from, bool down, InputState& input) {
    const size_t i = static_cast<size_t>(k);
    if (k == Key::Unknown || i >= InputState::kKeys) return;
    auto& mine = from == From::Keyboard ? keyboard_ : touch_;
    if (mine[i] == down) return;
    const bool before = keyboard_[i] || touch_[i];
    mine[i] = down;
    const bool after = keyboard_[i] || touch_[i];
    // With a key held by both devices, the keyboard's release leaves before and after true and
    // sends nothing; the touch release that follows sends the key up.
    if (before != after) input.setKey(k, after);
}

void InputFeed::releaseKeyboard(InputState& input) {
    for (size_t i = 0; i < InputState::kKeys; ++i)
        if (keyboard_[i]) key(static_cast<Key>(i), From::Keyboard, false, input);
}

void InputFeed::touch(const TouchControls& controls, InputState& input) {
    for (size_t c = 0; c < TouchControls::kControls; ++c) {
        const auto control = static_cast<TouchControls::Control>(c);
        const bool held = controls.held(control);
        if (auto k = TouchControls::keyOf(control)) {
            // A button presses the key its action is bound to now; a change of binding lets the old one go.
            const Key bound = input.bindings.key(*k);
            Key& fed = fedKeys_[c];
            // Without this release, a key rebound while its button is held would stay down, since
            // later calls feed only the new one.
            if (fed != Key::Unknown && fed != bound) key(fed, From::Touch, false, input);
            fed = bound;
            key(bound, From::Touch, held, input);
        } else if (auto v = TouchControls::virtualOf(control)) {
            const size_t i = static_cast<size_t>(*v);
            if (virtual_[i] != held) {
                virtual_[i] = held;
                input.setVirtualButton(*v, held);
            }
        }
    }
    input.setTouchAxes(controls.axes());
}

bool InputFeed::held(Key k, From from) const {
    const size_t i = static_cast<size_t>(k);
    return i < InputState::kKeys && (from == From::Keyboard ? keyboard_[i] : touch_[i]);
}

}  // namespace dusk::desktop
