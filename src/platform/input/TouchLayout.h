#pragma once
// Where the on-screen touch controls sit: the shipped layout (a 1280x720
// reference anchored to the nearest window edges), moved, sized and faded by
// the player. A control always stays inside the window and inside its thumb's
// zone: the stick on the left half, the buttons on the right half, and no
// farther from the thumb's bottom corner than the window is tall, so a phone
// held sideways reaches everything at any aspect.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace dusk {

enum class TouchControl : uint8_t { Stick, Interact, Water, Run, Lantern, Pause, Hotbar, Plant, Count };

class TouchLayout {
public:
    static constexpr size_t kControls = static_cast<size_t>(TouchControl::Count);
    static constexpr float minSize = 0.7f, maxSize = 1.5f;
    static constexpr float minOpacity = 0.2f, maxOpacity = 1.0f;

    struct Circle {
        Vec2 center;   // window pixels, y down
        float radius;  // window pixels
    };
    // The player's change to one control: an offset in reference pixels, a size
    // factor and an opacity factor (1 is as shipped).
    struct Adjust {
        Vec2 offset{};
        float size = 1;
        float opacity = 1;
        bool operator==(const Adjust&) const = default;
    };

    // "Interact"... as drawn on the button ("" for the stick).
    static const char* label(TouchControl c);
    // "Stick", "Interact"... as stored.
    static const char* name(TouchControl c);
    // Reference pixels per window pixel are uniform: min(width / 1280, height / 720).
    static float scaleFor(Vec2 window);
    static Circle shipped(TouchControl c, Vec2 window);
    // The UI's reference 1280x720 is scaled by scaleFor and centred in the window.
    static Vec2 windowToUi(Vec2 p, Vec2 window);
    static Vec2 uiToWindow(Vec2 p, Vec2 window);
    // The control's circle in a window of this size, clamped to its zone.
    Circle place(TouchControl c, Vec2 window) const;

    const Adjust& adjust(TouchControl c) const { return adjust_[static_cast<size_t>(c)]; }
    // Moves the control as near `center` (window pixels) as its zone allows.
    void moveTo(TouchControl c, Vec2 center, Vec2 window);
    // Size and opacity factors, clamped to their ranges; the control is kept in its zone.
    void setSize(TouchControl c, float size, Vec2 window);
    void setOpacity(TouchControl c, float opacity);
    void reset();
    bool isDefault() const;
    unsigned version() const { return version_; }

    // "Interact 12.5 -30 1.2 0.6;..." for the changed controls ("" when none), and back.
    // A text that does not parse leaves the layout alone and says why in `error`.
    std::string text() const;
    bool setText(std::string_view text, std::string& error);

private:
    void set(TouchControl c, const Adjust& a);
    std::array<Adjust, kControls> adjust_{};
    unsigned version_ = 0;
};

}  // namespace dusk
