#include "platform/desktop/TouchControls.h"

#include <algorithm>

namespace dusk::desktop {
namespace {
struct Layout {
    TouchControls::Control control;
    const char* label;
    float x, y, radius;  // 1280x720 reference; x < 0 counts from the right edge, y < 0 from the bottom
};
// Thumb-sized and spaced so that neighbouring buttons never overlap.
constexpr Layout kLayout[] = {
    {TouchControls::Control::Stick, "", 175, -175, 115},
    {TouchControls::Control::Interact, "Interact", -150, -140, 62},
    {TouchControls::Control::Water, "Water", -305, -95, 50},
    {TouchControls::Control::Plant, "Plant", -280, -240, 44},
    {TouchControls::Control::Run, "Run", -95, -300, 46},
    {TouchControls::Control::Lantern, "Lantern", -220, -350, 44},
    {TouchControls::Control::Hotbar, "Hotbar", -165, 60, 36},
    {TouchControls::Control::Pause, "Pause", -65, 60, 36},
};
float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
}  // namespace

void TouchControls::setWindowSize(int width, int height) {
    // Uniform scale keeps the circles round; anchor to the nearest edges.
    const float s = std::min(width / 1280.0f, height / 720.0f);
    for (const Layout& l : kLayout) {
        const size_t i = static_cast<size_t>(l.control);
        centers_[i] = {l.x < 0 ? width + l.x * s : l.x * s, l.y < 0 ? height + l.y * s : l.y * s};
        radii_[i] = l.radius * s;
    }
    stickRadius_ = radii_[0];
}

std::optional<TouchControls::Control> TouchControls::hit(Vec2 pos) const {
    // The stick catches a finger a little outside its ring: thumbs land loosely.
    for (size_t i = 0; i < kControls; ++i) {
        const float reach = i == 0 ? radii_[i] * 1.35f : radii_[i] * 1.1f;
        if (radii_[i] > 0 && distance(pos, centers_[i]) <= reach) return static_cast<Control>(i);
    }
    return std::nullopt;
}

bool TouchControls::pointerDown(long long id, Vec2 pos) {
    if (!visible()) return false;
    pointerUp(id);
    auto c = hit(pos);
    if (!c) return false;
    // One finger per control; a second finger on a held control is ignored.
    if (fingerOn(*c)) return false;
    fingers_.push_back({id, *c, pos});
    return true;
}

void TouchControls::pointerMove(long long id, Vec2 pos) {
    for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
        if (it->id != id) continue;
        it->pos = pos;
        // The stick keeps steering wherever the finger goes; a button lets go
        // when the finger slides well off it.
        const size_t i = static_cast<size_t>(it->control);
        if (it->control != Control::Stick && distance(pos, centers_[i]) > radii_[i] * 1.6f) fingers_.erase(it);
        return;
    }
}

void TouchControls::pointerUp(long long id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

void TouchControls::releaseAll() { fingers_.clear(); }

bool TouchControls::owns(long long id) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
}

const TouchControls::Finger* TouchControls::fingerOn(Control c) const {
    for (const Finger& f : fingers_)
        if (f.control == c) return &f;
    return nullptr;
}

bool TouchControls::held(Control c) const { return fingerOn(c) != nullptr; }

Vec2 TouchControls::axes() const {
    const Finger* f = fingerOn(Control::Stick);
    if (!f || stickRadius_ <= 0) return {};
    Vec2 d = (f->pos - centers_[0]) * (1.0f / stickRadius_);
    d.y = -d.y;
    const float len = d.length();
    if (len < 0.12f) return {};  // a resting thumb does not drift
    if (len > 1) d = d * (1 / len);
    return d;
}

Vec2 TouchControls::stickKnob() const {
    Vec2 a = axes();
    return centers_[0] + Vec2{a.x, -a.y} * (stickRadius_ * 0.6f);
}

std::optional<Key> TouchControls::keyOf(Control c) {
    switch (c) {
        case Control::Interact:
            return Key::F;
        case Control::Water:
            return Key::Space;
        case Control::Run:
            return Key::LeftShift;
        case Control::Lantern:
            return Key::R;
        default:
            return std::nullopt;
    }
}

std::optional<VirtualButton> TouchControls::virtualOf(Control c) {
    switch (c) {
        case Control::Pause:
            return VirtualButton::Start;
        case Control::Hotbar:
            return VirtualButton::Hotbar;
        case Control::Plant:
            return VirtualButton::Plant;
        default:
            return std::nullopt;
    }
}

std::vector<TouchControls::Placed> TouchControls::placed() const {
    std::vector<Placed> out;
    for (const Layout& l : kLayout) {
        const size_t i = static_cast<size_t>(l.control);
        out.push_back({l.control, l.label, centers_[i], radii_[i], held(l.control)});
    }
    return out;
}

}  // namespace dusk::desktop
