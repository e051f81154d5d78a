/*
 * Decides whether an action is in use by testing its keyboard, touch and gamepad inputs against an
 * input state. Key and pad codes are first translated through the player's bindings, while virtual
 * buttons are tested as they are. Checks and movement report nothing while the bindings are muted.
 */
#include "input/InputActions.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace dusk {

const char* actionName(Action a) {
    // Indexed by the enum value, so the order must match Action: Hotbar is 6 and finds the seventh
    // name.
    static constexpr const char* kNames[kActionCount] = {"Move",  "Run",     "Interact",   "Plant",
                                                         "Water", "Lantern", "Hotbar",     "Pause",
                                                         "Close", "HideHud", "DeleteSave", "Look"};
    const auto i = static_cast<size_t>(a);
    return i < kActionCount ? kNames[i] : "?";
}

bool InputCheck::operator()(const InputState& in) const {
    // While the player picks a key the press is theirs, not the game's.
    if (in.bindings.muted()) return false;
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Key: {
            // The stored code is the shipped key; the bindings turn it into the one the player
            // chose.
            const Key k = in.bindings.key(static_cast<Key>(code));
            switch (test) {
                case InputTest::Held:
                    return in.key(k);
                case InputTest::Pressed:
                    return in.keyDown(k);
                case InputTest::Released:
                    return in.keyUp(k);
            }
            return false;
        }
        case Kind::Virtual: {
            const auto b = static_cast<VirtualButton>(code);
            switch (test) {
                case InputTest::Held:
                    return in.button(b);
                case InputTest::Pressed:
                    return in.buttonDown(b);
                case InputTest::Released:
                    return in.buttonUp(b);
            }
            return false;
        }
        case Kind::Pad: {
            const InputState::Gamepad* pad = in.gamepad();
            if (!pad) return false;
            const PadButton b = in.bindings.pad(static_cast<PadButton>(code));
            switch (test) {
                case InputTest::Held:
                    return pad->held(b);
                case InputTest::Pressed:
                    return pad->pressed(b);
                case InputTest::Released:
                    return pad->released(b);
            }
            return false;
        }
    }
    return false;
}

bool ActionUse::test() const { return test(engine().input()); }

Vec3 moveInput(const InputState& in) {
    if (in.bindings.muted()) return {};
    Vec2 stick{};
    if (const InputState::Gamepad* pad = in.gamepad()) stick = pad->leftStick();
    // Stick and axes are added before clamping: both fully right give 2, cut to 1, and opposite
    // directions cancel out. The vertical value goes to z.
    const Vec3 v{stick.x + in.axisRaw(Axis::Horizontal), 0, stick.y + in.axisRaw(Axis::Vertical)};
    return v.clampedLength(1);
}

Vec3 moveInput() { return moveInput(engine().input()); }

float lookScroll(const InputState& in) { return in.scrollDelta().y; }

bool lookStick(const InputState& in, float& value) {
    const InputState::Gamepad* pad = in.gamepad();
    if (!pad) return false;
    value = pad->rightStick().y;
    return true;
}

bool lookActive(const InputState& in) {
    float stick = 0;
    // The stick is read only if the wheel is still. Its value is compared only when a gamepad
    // supplied one, and exactly 0.1 does not count.
    return lookScroll(in) != 0 || (lookStick(in, stick) && std::fabs(stick) > kLookDeadZone);
}

}  // namespace dusk
