/*
 * Translates SDL's key, button and stick values into the game's own, without keeping any state.
 * Keys and buttons are plain lookups with a fallback for what the game does not read. Sticks are
 * scaled by the length of the whole vector, so the direction survives the dead zone.
 */
#include "platform/desktop/KeyMap.h"

#include <cmath>

namespace dusk::desktop {

Key keyFromScancode(SDL_Scancode code) {
    // The range mappings need both enums to run without gaps in the same order: SDL_SCANCODE_C is
    // 2 past A, so it becomes Key::A + 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9 then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

PadButton padButtonFromSdl(SDL_GameControllerButton button, bool* ok) {
    *ok = true;
    switch (button) {
        // SDL names face buttons by position (A is the bottom one), as the game does.
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Select;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        default:
            *ok = false;
            // Only a filler: South is also a real result, so the caller has to test `ok` before
            // using the value.
            return PadButton::South;
    }
}

Vec2 stickFromRaw(int rawX, int rawY, float deadZone) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
    auto norm = [](int v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); };
    // SDL's y grows downwards; the game's "up" is positive.
    Vec2 v{norm(rawX), -norm(rawY)};
    const float len = v.length();
    // With a dead zone of 0 or more this also catches a centred stick, whose zero length would
    // otherwise be divided by below.
    if (len <= deadZone) return {};
    // With a dead zone of 0.2, a length of 0.5 becomes 0.3 / 0.8 = 0.375. A full diagonal has
    // length 1.41 and is capped at 1, giving about 0.71 on each axis.
    const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    return v * (scaled / len);
}

}  // namespace dusk::desktop
