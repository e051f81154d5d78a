/*
 * Collects device reports between frames and turns them into held, pressed and released sets, one
 * bit per key, pad button or virtual button. Setters go through queue(), which touches only the
 * pending state; beginFrame() publishes it and also adds the edges to a backlog for fixed steps.
 * beginFixedStep() takes that backlog, and queries read the taken edges until endFixedSteps(). The
 * name tables convert between enum values and text.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <string>

namespace dusk {
namespace {
// Indexed by the numeric value of Key, so the order must match the enum; the assertion below
// checks only the count.
constexpr const char* kKeyNames[] = {
    "Unknown",  "A",         "B",       "C",        "D",    "E",      "F",     "G",         "H",         "I",
    "J",        "K",         "L",       "M",        "N",    "O",      "P",     "Q",         "R",         "S",
    "T",        "U",         "V",       "W",        "X",    "Y",      "Z",     "Num0",      "Num1",      "Num2",
    "Num3",     "Num4",      "Num5",    "Num6",     "Num7", "Num8",   "Num9",  "Space",     "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "Tab",  "Escape", "Enter", "Backspace", "Delete",    "Up",
    "Down",     "Left",      "Right",   "F1",       "F2",   "F3",     "F4",    "F5",        "F6",        "F7",
    "F8",       "F9",        "F10",     "F11",      "F12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
constexpr const char* kPadNames[] = {"South",        "East",          "West",      "North",     "Start",
                                     "Select",       "DpadUp",        "DpadDown",  "DpadLeft",  "DpadRight",
                                     "LeftShoulder", "RightShoulder", "LeftStick", "RightStick"};
static_assert(std::size(kPadNames) == static_cast<size_t>(PadButton::Count));

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}
}  // namespace

Key keyFromName(std::string_view name) {
    // Starts at 1 to pass over "Unknown", which reaches the final return anyway.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (equalsIgnoreCase(name, kKeyNames[i])) return static_cast<Key>(i);
    // Friendly aliases used in scripts.
    if (equalsIgnoreCase(name, "Shift")) return Key::LeftShift;
    if (equalsIgnoreCase(name, "Esc")) return Key::Escape;
    if (equalsIgnoreCase(name, "Return")) return Key::Enter;
    // A lone digit names the number row: "7" gives Num0 + 7, which is Num7. This needs Num0 to
    // Num9 to be consecutive.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<size_t>(Key::Num0) + (name[0] - '0'));
    return Key::Unknown;
}

const char* keyName(Key k) {
    auto i = static_cast<size_t>(k);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "Unknown";
}

PadButton padButtonFromName(std::string_view name, bool* ok) {
    for (size_t i = 0; i < std::size(kPadNames); ++i)
        if (equalsIgnoreCase(name, kPadNames[i])) {
            if (ok) *ok = true;
            return static_cast<PadButton>(i);
        }
    // South is also a real button, so only ok tells a failed lookup from a match.
    if (ok) *ok = false;
    return PadButton::South;
}

const char* padButtonName(PadButton b) {
    auto i = static_cast<size_t>(b);
    return i < std::size(kPadNames) ? kPadNames[i] : "?";
}

// The last report decides the target state, while the seen flags remember that a press or release
// happened at all, even if it was undone before the frame began.
void InputState::queue(size_t i, bool down) {
    if (i >= kKeys && i < kKeys + kPad && !padConnected_) return;
    target_[i] = down;
    (down ? downSeen_ : upSeen_)[i] = true;
}

void InputState::setGamepadConnected(bool connected) {
    if (connected == padConnected_) return;
    if (!connected) {
        // The releases must be queued before padConnected_ turns false, because queue() drops pad
        // slots while disconnected.
        for (size_t i = kKeys; i < kKeys + kPad; ++i)
            if (target_[i]) queue(i, false);
        pendingSticks_[0] = pendingSticks_[1] = {};
    }
    padConnected_ = connected;
}

void InputState::beginFrame() {
    // The virtual buttons follow their (bound) keyboard keys as well as their own feed (touch layer).
    constexpr std::pair<VirtualButton, Key> kVirtualKeys[] = {
        {VirtualButton::Start, Key::Escape}, {VirtualButton::Hotbar, Key::Tab}, {VirtualButton::Plant, Key::F}};
    // Works on a copy, so a bound key never writes into the virtual button's own slot in target_;
    // otherwise the button would stay down after the key was let go.
    auto target = target_;
    for (auto [vb, k] : kVirtualKeys) {
        const size_t v = index(vb), ki = index(bindings.key(k));
        target[v] = target_[v] || target_[ki];
        if (downSeen_[ki]) downSeen_[v] = true;
        if (upSeen_[ki]) upSeen_[v] = true;
    }
    const auto before = held_;
    // A key that went down and up within one frame reads as pressed and held this frame, released the next.
    held_ = target | (downSeen_ & ~target);
    // The second term catches a key that was held, released and pressed again within one frame: it
    // stays held but still counts as a new press.
    pressed_ = (held_ & ~before) | (downSeen_ & before & upSeen_);
    released_ = before & ~held_;
    downSeen_.reset();
    upSeen_.reset();
    // Edges add up over frames that run no fixed step, so the next step still sees them.
    pendingFixedPress_ |= pressed_;
    pendingFixedRelease_ |= released_;
    sticks_[0] = pendingSticks_[0];
    sticks_[1] = pendingSticks_[1];
    // setStick() accepts values without a pad, so they are zeroed here.
    if (!padConnected_) sticks_[0] = sticks_[1] = {};
    scroll_ = pendingScroll_;
    pendingScroll_ = {};
}

// Moves the backlog into the step's own sets and empties it, so a second step in the same frame
// sees no edges unless a new frame has begun.
void InputState::beginFixedStep() {
    inFixed_ = true;
    fixedPressed_ = pendingFixedPress_;
    fixedReleased_ = pendingFixedRelease_;
    pendingFixedPress_.reset();
    pendingFixedRelease_.reset();
}

float InputState::axisRaw(Axis a) const {
    float v = 0;
    // Takes the default key as a slot and tests whichever key is bound to it.
    auto down = [this](Key slot) { return key(bindings.key(slot)); };
    if (a == Axis::Horizontal) {
        if (down(Key::D) || down(Key::Right)) v += 1;
        if (down(Key::A) || down(Key::Left)) v -= 1;
        v += touchAxes_.x;
    } else {
        if (down(Key::W) || down(Key::Up)) v += 1;
        if (down(Key::S) || down(Key::Down)) v -= 1;
        v += touchAxes_.y;
    }
    // Opposite keys cancel to 0, and a key plus the touch stick may exceed the range: 1 + 0.5
    // becomes 1.
    return std::clamp(v, -1.0f, 1.0f);
}

void InputState::reset() {
    KeyBindings keptBindings = bindings;
    TouchLayout keptLayout = touchLayout;
    const bool keptTouchPrompts = touchPrompts;
    *this = InputState();
    // The assignment copied a pointer to the temporary InputState, which is gone by now, so the
    // gamepad view must point back at this object.
    pad_.state = this;
    bindings = keptBindings;
    touchLayout = keptLayout;
    touchPrompts = keptTouchPrompts;
}

}  // namespace dusk
