#include "platform/input/ScriptedInput.h"

namespace dusk {
namespace {
constexpr double kEpsilon = 1e-7;
}  // namespace

void ScriptedInput::apply(InputState& in, Target t, int code, bool down) {
    if (t == Target::Pad && !in.gamepadConnected()) {
        // Pressing a pad button means a pad is there, unless the script took it away.
        if (!down || disconnected_) return;
        in.setGamepadConnected(true);
    }
    switch (t) {
        case ScriptedInput::Target::Key:
            in.setKey(static_cast<Key>(code), down);
            break;
        case ScriptedInput::Target::Pad:
            in.setPadButton(static_cast<PadButton>(code), down);
            break;
        case ScriptedInput::Target::Virtual:
            in.setVirtualButton(static_cast<VirtualButton>(code), down);
            break;
    }
}

void ScriptedInput::stick(double at, int which, Vec2 value, double duration) {
    sticks_.push_back({at, duration, which, value});
}

void ScriptedInput::gamepad(double at, bool connected) { events_.push_back({at, connected ? 0 : 1, {}}); }

void ScriptedInput::scroll(double at, Vec2 delta) { events_.push_back({at, 2, delta}); }

void ScriptedInput::poll(Engine& engine, InputState& in) {
    // The frame being polled ends at this unscaled time.
    const double now = engine.time().realtime() + kEpsilon;
    for (auto& e : events_) {
        if (e.done || e.at > now) continue;
        e.done = true;
        if (e.kind == 2) {
            in.addScroll(e.delta);
        } else {
            in.setGamepadConnected(e.kind == 0);
            disconnected_ = e.kind == 1;
        }
    }
    for (auto& b : buttons_) {
        if (b.done || b.at > now) continue;
        if (!b.down) {
            b.down = true;
            apply(in, b.target, b.code, true);
            // A press is released at the next poll; a hold once its time is up.
            if (b.duration <= 0) continue;
        }
        if (b.duration <= 0 || now >= b.at + b.duration) {
            b.done = true;
            apply(in, b.target, b.code, false);
        }
    }
    for (auto& s : sticks_) {
        if (s.done || s.at > now) continue;
        const bool over = now >= s.at + s.duration;
        const Vec2 v = over && s.started ? Vec2{} : s.value;
        if (s.which == 2) {
            in.setTouchAxes(v);
        } else {
            // Moving a stick means a pad is there (unless the script took it away).
            if (!s.started && !in.gamepadConnected() && !disconnected_) in.setGamepadConnected(true);
            if (in.gamepadConnected()) in.setStick(s.which, v);
        }
        s.started = true;
        if (over) {
            s.done = true;
            if (s.which == 2)
                in.setTouchAxes({});
            else if (in.gamepadConnected())
                in.setStick(s.which, {});
        }
    }
}

}  // namespace dusk
