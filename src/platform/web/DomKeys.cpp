/*
 * Translates browser key codes, gamepad button indexes and stick readings into the game's own
 * values, keeping no state between calls. The keyboard callback uses the key lookup, and the
 * per-frame gamepad sampling uses the other two. Input the game has no name for is marked by
 * Key::Unknown or a false ok, and the callers skip it.
 */
#include "platform/web/DomKeys.h"

#include <algorithm>

namespace dusk::web {

Key keyFromDomCode(std::string_view code) {
    // Letters, digits and function keys carry the game's own name after a prefix.
    // The browser's codes are case-sensitive ("KeyW"), unlike the game's key names.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    // Like the letters, this needs the Key values to run without gaps: "Digit7" is Num0 + 7, as
    // "KeyC" is A + 2.
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        const Key k = keyFromName(code);
        // The range test turns away whatever else the name lookup might accept, such as a key
        // beyond F12.
        return k >= Key::F1 && k <= Key::F12 ? k : Key::Unknown;
    }
    struct Named {
        std::string_view dom;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"Space", Key::Space},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftCtrl},
        {"ControlRight", Key::RightCtrl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
        {"Tab", Key::Tab},
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
    };
    for (const Named& n : kNamed)
        if (n.dom == code) return n.key;
    return Key::Unknown;
}

PadButton padButtonFromStandard(int index, bool* ok) {
    // The standard layout names face buttons by position (0 is the bottom one), as the game does.
    static constexpr PadButton kStandard[] = {
        PadButton::South,        PadButton::East,          PadButton::West,      PadButton::North,
        PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Count,     PadButton::Count,
        PadButton::Select,       PadButton::Start,         PadButton::LeftStick, PadButton::RightStick,
        PadButton::DpadUp,       PadButton::DpadDown,      PadButton::DpadLeft,  PadButton::DpadRight,
    };
    constexpr int kButtons = static_cast<int>(sizeof kStandard / sizeof kStandard[0]);
    // Count marks a button the game does not read, and an index outside the table is treated the
    // same way.
    const PadButton b = index >= 0 && index < kButtons ? kStandard[index] : PadButton::Count;
    *ok = b != PadButton::Count;
    // South is only a filler when ok is false, so callers must test ok before using the result.
    return *ok ? b : PadButton::South;
}

Vec2 stickFromGamepad(double x, double y, float deadZone) {
    Vec2 v{std::clamp(static_cast<float>(x), -1.0f, 1.0f), -std::clamp(static_cast<float>(y), -1.0f, 1.0f)};
    const float len = v.length();
    // Also catches a centred stick, so the division by len below never meets zero.
    if (len <= deadZone) return {};
    // Travel restarts from zero at the dead zone's edge: with 0.2, a length of 0.6 becomes 0.5. A
    // corner reading of (1, 1) is cut to length 1. deadZone must stay below 1.
    const float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    return v * (scaled / len);
}

}  // namespace dusk::web
