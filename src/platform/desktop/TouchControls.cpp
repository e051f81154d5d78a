/*
 * Turns pointer events in window pixels into held controls and a stick vector. A new window size
 * or layout runs relayout, which caches centres and radii for hit testing, sliding off and
 * drawing. The finger list is the record of what is pressed, and held, axes and owns are worked
 * out from it on each call. Until a size or layout has been set the radii are zero and no press
 * lands.
 */
#include "platform/desktop/TouchControls.h"

#include <algorithm>

namespace dusk::desktop {
namespace {
float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
}  // namespace

void TouchControls::setWindowSize(int width, int height) {
    window_ = {static_cast<float>(width), static_cast<float>(height)};
    relayout();
}

void TouchControls::setLayout(const TouchLayout& layout) {
    // The flag lets the first layout in even when its version equals that of the default one.
    if (haveLayout_ && layout.version() == layout_.version()) return;
    layout_ = layout;
    haveLayout_ = true;
    relayout();
}

void TouchControls::relayout() {
    for (size_t i = 0; i < kControls; ++i) {
        const TouchLayout::Circle c = layout_.place(static_cast<Control>(i), window_);
        centers_[i] = c.center;
        radii_[i] = c.radius;
    }
    // Slot 0 is the stick here, in hit and in axes, so the Control order matters.
    stickRadius_ = radii_[0];
}

std::optional<TouchControls::Control> TouchControls::hit(Vec2 pos) const {
    // The stick catches a finger a little outside its ring: thumbs land loosely.
    // Where a player's layout lets two overlap, the nearer centre (by size) wins.
    std::optional<Control> best;
    float bestFraction = 0;
    for (size_t i = 0; i < kControls; ++i) {
        // Distance is measured as a share of reach. A finger 54 from a stick of radius 100 scores
        // 54 / 135 = 0.4 and beats a button of radius 50 that is 44 away, at 44 / 55 = 0.8. On a
        // tie the lower index stays.
        const float reach = i == 0 ? radii_[i] * 1.35f : radii_[i] * 1.1f;
        if (radii_[i] <= 0) continue;
        const float fraction = distance(pos, centers_[i]) / reach;
        if (fraction <= 1 && (!best || fraction < bestFraction)) {
            best = static_cast<Control>(i);
            bestFraction = fraction;
        }
    }
    return best;
}

bool TouchControls::pointerDown(long long id, Vec2 pos) {
    if (!visible()) return false;
    // Drops an earlier press under the same id, so an id holds at most one control; pointerMove
    // stops at its first match and relies on this.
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
        // Letting go at 1.6 radii against a grab at 1.1 keeps a button from flickering at its
        // edge: radius 50 is taken within 55 and kept to 80. Sliding back does not press it again.
        // The erase invalidates the iterator, so the return must follow.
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

// The pointer leads into fingers_ and is good only until that list changes.
const TouchControls::Finger* TouchControls::fingerOn(Control c) const {
    for (const Finger& f : fingers_)
        if (f.control == c) return &f;
    return nullptr;
}

bool TouchControls::held(Control c) const { return fingerOn(c) != nullptr; }

// With a radius of 100, a finger 30 right and 40 above the centre gives (0.3, 0.4), and one 200 to
// the right is cut to (1, 0). Beyond the dead zone values are not rescaled, so they start at 0.12.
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
    // Flips y back to window pixels; the knob stays within 0.6 of the radius.
    return centers_[0] + Vec2{a.x, -a.y} * (stickRadius_ * 0.6f);
}

// Pause, Hotbar and Plant get nothing here and are answered by virtualOf. The stick gets nothing
// from either, as it is read through axes.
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
    for (size_t i = 0; i < kControls; ++i) {
        const auto c = static_cast<Control>(i);
        out.push_back({c, TouchLayout::label(c), centers_[i], radii_[i], held(c), layout_.adjust(c).opacity});
    }
    return out;
}

}  // namespace dusk::desktop
