#pragma once
// This frame's input: keys by key code, the raw axes "Horizontal" and
// "Vertical", the virtual buttons "Start", "Hotbar" and "Plant", the scroll
// delta, the current gamepad and the pointer. Devices (desktop, touch layer,
// scripts) feed it; behaviours read it, through the game's input actions.
//
// Pressed/released tests made inside a fixed step are true in exactly one
// fixed step per press: the first step after it, however many a frame holds.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/Keys.h"
#include "platform/input/TouchLayout.h"

namespace dusk {

enum class VirtualButton : uint8_t { Start, Hotbar, Plant, Count };
enum class Axis : uint8_t { Horizontal, Vertical };
enum class PointerLock : uint8_t { None, Locked, Confined };

class InputState {
public:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kPad = static_cast<size_t>(PadButton::Count);
    static constexpr size_t kVirtual = static_cast<size_t>(VirtualButton::Count);
    static constexpr size_t kAll = kKeys + kPad + kVirtual;

    // Reading.
    bool key(Key k) const { return held(index(k)); }
    bool keyDown(Key k) const { return pressed(index(k)); }
    bool keyUp(Key k) const { return released(index(k)); }
    bool button(VirtualButton b) const { return held(index(b)); }
    bool buttonDown(VirtualButton b) const { return pressed(index(b)); }
    bool buttonUp(VirtualButton b) const { return released(index(b)); }
    // Raw axis: -1, 0 or 1 from the bound movement keys, plus the touch stick; clamped to [-1, 1].
    float axisRaw(Axis a) const;
    Vec2 scrollDelta() const { return scroll_; }

    struct Gamepad {
        const InputState* state;
        bool held(PadButton b) const { return state->held(index(b)); }
        bool pressed(PadButton b) const { return state->pressed(index(b)); }
        bool released(PadButton b) const { return state->released(index(b)); }
        Vec2 leftStick() const { return state->sticks_[0]; }
        Vec2 rightStick() const { return state->sticks_[1]; }
    };
    // The current gamepad, or nothing when none is connected.
    const Gamepad* gamepad() const { return padConnected_ ? &pad_ : nullptr; }

    bool pointerVisible = true;
    PointerLock pointerLock = PointerLock::None;
    Vec2 pointerPosition{};    // in reference UI pixels (1280x720), for the UI layer
    bool pointerHeld = false;  // the mouse button or a finger the touch controls did not take is down

    // The player's settings the devices and the game's actions follow; reset() keeps them.
    KeyBindings bindings;
    TouchLayout touchLayout;
    // The on-screen controls are in use (--touch or a touch seen): prompts name their buttons.
    bool touchPrompts = false;

    // Feeding, from devices. Changes are collected and applied by beginFrame().
    void setKey(Key k, bool down) { queue(index(k), down); }
    void setVirtualButton(VirtualButton b, bool down) { queue(index(b), down); }
    void setPadButton(PadButton b, bool down) { queue(index(b), down); }
    // Stick 0 is the left stick, 1 the right one.
    void setStick(int which, Vec2 v) { pendingSticks_[which & 1] = v; }
    void setTouchAxes(Vec2 v) { touchAxes_ = v; }
    void addScroll(Vec2 d) { pendingScroll_ = pendingScroll_ + d; }
    // Disconnecting releases every pad button.
    void setGamepadConnected(bool connected);
    bool gamepadConnected() const { return padConnected_; }

    // Frame loop.
    void beginFrame();
    void beginFixedStep();
    void endFixedSteps() { inFixed_ = false; }
    void reset();

private:
    static constexpr size_t index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t index(PadButton b) { return kKeys + static_cast<size_t>(b); }
    static constexpr size_t index(VirtualButton b) { return kKeys + kPad + static_cast<size_t>(b); }
    bool held(size_t i) const { return held_[i]; }
    bool pressed(size_t i) const { return inFixed_ ? fixedPressed_[i] : pressed_[i]; }
    bool released(size_t i) const { return inFixed_ ? fixedReleased_[i] : released_[i]; }
    void queue(size_t i, bool down);

    std::bitset<kAll> held_, pressed_, released_;
    std::bitset<kAll> target_;             // state devices report; applied at beginFrame
    std::bitset<kAll> downSeen_, upSeen_;  // taps within one frame still count
    std::bitset<kAll> pendingFixedPress_, pendingFixedRelease_, fixedPressed_, fixedReleased_;
    bool inFixed_ = false;
    Vec2 sticks_[2]{}, pendingSticks_[2]{};
    Vec2 touchAxes_{};
    Vec2 scroll_{}, pendingScroll_{};
    bool padConnected_ = false;
    Gamepad pad_{this};
};

}  // namespace dusk
