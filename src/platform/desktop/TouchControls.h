#pragma once
// The on-screen controls for touch screens: a movement stick on the left and
// thumb buttons on the right, where the player's TouchLayout puts them.
// Fingers and the mouse press them; what they hold feeds the same InputState
// as the keyboard. Pure geometry and state, no device code, so it is testable
// without a display.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/input/TouchControlsHidden.h"
#include "platform/input/TouchLayout.h"

namespace dusk::desktop {

class TouchControls {
public:
    using Control = TouchControl;
    static constexpr size_t kControls = TouchLayout::kControls;
    static constexpr long long kMouse = -1;  // pointer id the mouse uses

    struct Placed {
        Control control;
        const char* label;
        Vec2 center;   // window pixels, y down
        float radius;  // window pixels
        bool pressed;
        float opacity;  // the player's factor, 1 as shipped
    };

    // Lays the controls out for a window of this size (from a 1280x720 reference).
    void setWindowSize(int width, int height);
    // The player's layout; taken again whenever its version changes.
    void setLayout(const TouchLayout& layout);
    // Shown once a touch is seen, or from the start when forced.
    void setVisible(bool on) { visible_ = on; }
    // Asked for, whether or not the scene hides them now.
    bool wanted() const { return visible_; }
    // Asked for (--touch or a touch screen) and wanted by the scene (not a menu).
    bool visible() const { return visible_ && !TouchControlsHidden::active(); }

    // Pointer events in window pixels. Returns true when a control took the pointer.
    bool pointerDown(long long id, Vec2 pos);
    void pointerMove(long long id, Vec2 pos);
    void pointerUp(long long id);
    void releaseAll();
    bool owns(long long id) const;

    // What the controls hold this moment.
    Vec2 axes() const;  // -1..1 each, y up
    bool held(Control c) const;
    // The key or virtual button a button control stands for.
    static std::optional<Key> keyOf(Control c);
    static std::optional<VirtualButton> virtualOf(Control c);

    std::vector<Placed> placed() const;
    Vec2 stickKnob() const;  // where to draw the knob
    float stickKnobRadius() const { return stickRadius_ * 0.42f; }

private:
    struct Finger {
        long long id;
        Control control;
        Vec2 pos;
    };
    const Finger* fingerOn(Control c) const;
    std::optional<Control> hit(Vec2 pos) const;
    void relayout();
    TouchLayout layout_;
    bool haveLayout_ = false;
    Vec2 window_{};
    std::array<Vec2, kControls> centers_{};
    std::array<float, kControls> radii_{};
    float stickRadius_ = 0;
    std::vector<Finger> fingers_;
    bool visible_ = false;
};

}  // namespace dusk::desktop
