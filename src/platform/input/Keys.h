#pragma once
// The keys and gamepad buttons the game knows, by the names scripts and the
// prefs store use.
#include <cstdint>
#include <string_view>

namespace dusk {

// The key table reads best in rows.
// clang-format off
enum class Key : uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, Tab, Escape, Enter, Backspace, Delete,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on
// "F", "Space", "LeftShift", "Escape", "Up", "Num1"... Unknown when not a key name.
Key keyFromName(std::string_view name);
const char* keyName(Key k);

// clang-format off
enum class PadButton : uint8_t {
    South, East, West, North, Start, Select,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftShoulder, RightShoulder, LeftStick, RightStick,
    Count
};
// clang-format on
PadButton padButtonFromName(std::string_view name, bool* ok = nullptr);
const char* padButtonName(PadButton b);

}  // namespace dusk
