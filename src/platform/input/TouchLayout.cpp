/*
 * Turns a table of shipped circles and the player's adjustments into window positions. Offsets are
 * stored in reference pixels and scaled on use, so one layout serves any window size; clamping to
 * the zone happens at placement, against the window of that moment. The setters for place, size
 * and opacity go through set(), which raises the version only on a real change, while reset() and
 * setText() replace all adjustments at once and raise it themselves.
 */
#include "platform/input/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace dusk {
namespace {
struct Shipped {
    const char* name;
    const char* label;
    float x, y, radius;  // 1280x720 reference; x < 0 counts from the right edge, y < 0 from the bottom
};
// In TouchControl order. Thumb-sized and spaced so that neighbouring buttons never overlap.
constexpr Shipped kShipped[] = {
    {"Stick", "", 175, -175, 115},      {"Interact", "Interact", -150, -140, 62}, {"Water", "Water", -305, -95, 50},
    {"Run", "Run", -95, -300, 46},      {"Lantern", "Lantern", -220, -350, 44},   {"Pause", "Pause", -65, 60, 36},
    {"Hotbar", "Hotbar", -165, 60, 36}, {"Plant", "Plant", -280, -240, 44},
};
// Catches a control added to the enum without a row here, or the reverse. It checks only the
// count; the order has to be kept by hand, since shippedOf indexes by enum value.
static_assert(std::size(kShipped) == TouchLayout::kControls);

const Shipped& shippedOf(TouchControl c) { return kShipped[static_cast<size_t>(c)]; }

// The centre's zone for a circle of radius r: inside the window, on its thumb's
// half, within reach (the window's height) of that half's bottom corner.
Vec2 clampToZone(TouchControl c, Vec2 p, float r, Vec2 window) {
    const bool left = c == TouchControl::Stick;
    const float half = window.x / 2;
    // The limits are for the centre, so they are drawn in by the radius. For Interact (radius 62)
    // in a 1280x720 window, x runs from 702 to 1218 and y from 62 to 658.
    const float x0 = left ? r : half + r, x1 = left ? half - r : window.x - r;
    const float y0 = r, y1 = window.y - r;
    auto box = [&](Vec2 q) {
        // A circle too big for its half makes the lower limit exceed the upper one, which
        // std::clamp does not allow; the centre then goes to the middle of the range.
        return Vec2{x0 <= x1 ? std::clamp(q.x, x0, x1) : (x0 + x1) / 2,
                    y0 <= y1 ? std::clamp(q.y, y0, y1) : window.y / 2};
    };
    const Vec2 corner{left ? 0.0f : window.x, window.y};
    const float reach = window.y;
    p = box(p);
    const Vec2 d = p - corner;
    // Pulls a far point straight towards the corner until it is within reach, then boxes it again,
    // since the pull can carry the circle over an edge.
    if (const float len = d.length(); len > reach && len > 0) p = box(corner + d * (reach / len));
    return p;
}
}  // namespace

const char* TouchLayout::label(TouchControl c) { return shippedOf(c).label; }
const char* TouchLayout::name(TouchControl c) { return shippedOf(c).name; }

float TouchLayout::scaleFor(Vec2 window) { return std::min(window.x / 1280.0f, window.y / 720.0f); }

TouchLayout::Circle TouchLayout::shipped(TouchControl c, Vec2 window) {
    // Uniform scale keeps the circles round; anchor to the nearest edges.
    const Shipped& l = shippedOf(c);
    const float s = scaleFor(window);
    // In a 2560x1080 window the scale is min(2, 1.5) = 1.5, so Interact sits at 2560 - 225 = 2335
    // and 1080 - 210 = 870 with radius 93.
    return {{l.x < 0 ? window.x + l.x * s : l.x * s, l.y < 0 ? window.y + l.y * s : l.y * s}, l.radius * s};
}

Vec2 TouchLayout::windowToUi(Vec2 p, Vec2 window) {
    const float s = scaleFor(window);
    if (s <= 0) return p;
    // The margin left over on each side when the scaled 1280x720 area is centred. At 2560x1080 it
    // is (320, 0), so window point (1280, 540) becomes (640, 360).
    const Vec2 o{(window.x - 1280 * s) / 2, (window.y - 720 * s) / 2};
    return (p - o) * (1 / s);
}

Vec2 TouchLayout::uiToWindow(Vec2 p, Vec2 window) {
    const float s = scaleFor(window);
    const Vec2 o{(window.x - 1280 * s) / 2, (window.y - 720 * s) / 2};
    return p * s + o;
}

TouchLayout::Circle TouchLayout::place(TouchControl c, Vec2 window) const {
    const Adjust& a = adjust(c);
    const Circle home = shipped(c, window);
    if (a.offset == Vec2{} && a.size == 1) return home;  // as shipped, whatever the window
    const float s = scaleFor(window);
    const float r = home.radius * a.size;
    return {clampToZone(c, home.center + a.offset * s, r, window), r};
}

void TouchLayout::moveTo(TouchControl c, Vec2 center, Vec2 window) {
    Adjust a = adjust(c);
    const Circle home = shipped(c, window);
    const float s = scaleFor(window);
    // A window without area has no scale to divide by, so the stored offset stays as it is.
    if (s <= 0) return;
    const Vec2 p = clampToZone(c, center, home.radius * a.size, window);
    // The offset is taken from the clamped point, not the requested one. Dividing by the scale
    // makes it independent of the window: 30 window pixels at scale 1.5 are stored as 20.
    a.offset = (p - home.center) * (1 / s);
    // Back within a hair of home is home: the shipped place, exactly.
    if (a.offset.length() < 0.5f) a.offset = {};
    set(c, a);
}

void TouchLayout::setSize(TouchControl c, float size, Vec2 window) {
    Adjust a = adjust(c);
    a.size = std::clamp(size, minSize, maxSize);
    // Snapping to exactly 1 matters because place() and isDefault() compare exactly; 1.004 becomes
    // 1 and can count as shipped again.
    if (std::fabs(a.size - 1) < 0.005f) a.size = 1;
    set(c, a);
    // A bigger circle may no longer fit where it was: keep the clamped place.
    moveTo(c, place(c, window).center, window);
}

void TouchLayout::setOpacity(TouchControl c, float opacity) {
    Adjust a = adjust(c);
    a.opacity = std::clamp(opacity, minOpacity, maxOpacity);
    if (std::fabs(a.opacity - 1) < 0.005f) a.opacity = 1;
    set(c, a);
}

void TouchLayout::set(TouchControl c, const Adjust& a) {
    Adjust& cur = adjust_[static_cast<size_t>(c)];
    // Dragging against the edge of a zone can give the same result over and over; that leaves the
    // version alone.
    if (cur == a) return;
    cur = a;
    ++version_;
}

void TouchLayout::reset() {
    if (isDefault()) return;
    adjust_ = {};
    ++version_;
}

bool TouchLayout::isDefault() const {
    return std::all_of(adjust_.begin(), adjust_.end(), [](const Adjust& a) { return a == Adjust{}; });
}

std::string TouchLayout::text() const {
    std::ostringstream out;
    bool first = true;
    for (size_t i = 0; i < kControls; ++i) {
        const Adjust& a = adjust_[i];
        if (a == Adjust{}) continue;
        if (!first) out << ';';
        first = false;
        out << kShipped[i].name << ' ' << a.offset.x << ' ' << a.offset.y << ' ' << a.size << ' ' << a.opacity;
    }
    return out.str();
}

bool TouchLayout::setText(std::string_view text, std::string& error) {
    // Controls the text does not name keep these shipped values, so an empty text resets the whole
    // layout. adjust_ is untouched until every entry has passed.
    std::array<Adjust, kControls> next{};
    std::array<bool, kControls> seen{};
    std::string all(text);
    std::istringstream entries(all);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        // Lets a trailing or doubled ';' through.
        if (entry.find_first_not_of(' ') == std::string::npos) continue;
        std::istringstream in(entry);
        std::string name;
        Adjust a;
        std::string extra;
        // All five fields must be read and a sixth word must not follow.
        if (!(in >> name >> a.offset.x >> a.offset.y >> a.size >> a.opacity) || (in >> extra)) {
            error = "\"" + entry + "\" is not NAME X Y SIZE OPACITY";
            return false;
        }
        size_t i = 0;
        while (i < kControls && name != kShipped[i].name) ++i;
        if (i == kControls) {
            error = "\"" + name + "\" is not a touch control";
            return false;
        }
        if (seen[i]) {
            error = name + " is given twice";
            return false;
        }
        // Has to come before the clamps: they would turn an infinity into an ordinary limit and
        // let a NaN through.
        if (!std::isfinite(a.offset.x) || !std::isfinite(a.offset.y) || !std::isfinite(a.size) ||
            !std::isfinite(a.opacity)) {
            error = name + ": not a number";
            return false;
        }
        seen[i] = true;
        // Out-of-range factors are brought into range; the place is clamped wherever it is shown.
        a.size = std::clamp(a.size, minSize, maxSize);
        a.opacity = std::clamp(a.opacity, minOpacity, maxOpacity);
        // The limits are twice the reference size each way, 2 x 1280 and 2 x 720.
        a.offset = {std::clamp(a.offset.x, -2560.0f, 2560.0f), std::clamp(a.offset.y, -1440.0f, 1440.0f)};
        next[i] = a;
    }
    if (next != adjust_) {
        adjust_ = next;
        ++version_;
    }
    return true;
}

}  // namespace dusk
