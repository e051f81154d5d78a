#pragma once
// Input from a timeline: press, hold for a time, release keys and buttons,
// move sticks, connect and disconnect a gamepad, scroll — at given times of
// unscaled time (so a script can still unpause a frozen game). A pad button or
// stick step connects a gamepad first when none is connected, unless the
// timeline disconnected it: then it presses nothing ("no gamepad" stays so).
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"

namespace dusk {

class ScriptedInput final : public InputSource {
public:
    enum class Target { Key, Pad, Virtual };
    // A press lasts one frame; a hold lasts `duration` seconds.
    void press(double at, Key k) { hold(at, k, 0); }
    void hold(double at, Key k, double duration) { add({at, duration, Target::Key, static_cast<int>(k)}); }
    void pressPad(double at, PadButton b) { holdPad(at, b, 0); }
    void holdPad(double at, PadButton b, double duration) { add({at, duration, Target::Pad, static_cast<int>(b)}); }
    void pressVirtual(double at, VirtualButton b) { holdVirtual(at, b, 0); }
    void holdVirtual(double at, VirtualButton b, double duration) {
        add({at, duration, Target::Virtual, static_cast<int>(b)});
    }
    // Stick 0 = left, 1 = right; 2 = the touch layer's movement stick.
    void stick(double at, int which, Vec2 value, double duration);
    void gamepad(double at, bool connected);
    void scroll(double at, Vec2 delta);

    void poll(Engine& engine, InputState& input) override;

private:
    struct Button {
        double at, duration;
        Target target;
        int code;
        bool down = false, done = false;
    };
    struct Stick {
        double at, duration;
        int which;
        Vec2 value;
        bool started = false, done = false;
    };
    struct Event {
        double at;
        int kind;  // 0 connect, 1 disconnect, 2 scroll
        Vec2 delta;
        bool done = false;
    };
    void add(Button b) { buttons_.push_back(b); }
    std::vector<Button> buttons_;
    std::vector<Stick> sticks_;
    std::vector<Event> events_;
    bool disconnected_ = false;  // by a disconnect step, until a connect step
    void apply(InputState& in, Target t, int code, bool down);
};

}  // namespace dusk
