/*
 * Routes display queries and changes to one backend, looked up on each call: the installed one, or
 * the headless display when none is. Mode changes, including those from setFullScreen, pass
 * through Display::setMode, which checks the size and logs refusals. The installed backend is a
 * plain pointer that is not owned, so it must be uninstalled before it is destroyed.
 */
#include "platform/display/Display.h"

#include <string>

#include "platform/core/Log.h"

namespace dusk {
namespace {
DisplayBackend* gBackend = nullptr;

std::vector<DisplayMode> defaultModes() {
    return {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}, {1280, 720, 144}, {1920, 1080, 144}};
}
}  // namespace

HeadlessDisplay::HeadlessDisplay() { reset(); }

// The current mode is passed explicitly because the list's first entry is 1280x720.
void HeadlessDisplay::reset() { configure(defaultModes(), DisplayMode{1920, 1080, 60}, true); }

void HeadlessDisplay::configure(std::vector<DisplayMode> modes, bool fullScreen) {
    // Copied before the move below empties the list.
    const DisplayMode first = modes.empty() ? DisplayMode{1280, 720, 60} : modes.front();
    configure(std::move(modes), first, fullScreen);
}

void HeadlessDisplay::configure(std::vector<DisplayMode> modes, DisplayMode current, bool fullScreen) {
    modes_ = std::move(modes);
    current_ = current;
    fullScreen_ = fullScreen;
}

// The mode need not be in modes_. A rate of zero or less keeps the old one: after reset, 800x600
// at 0 becomes 800x600 at 60.
bool HeadlessDisplay::setMode(int width, int height, int refreshRate, bool fullScreen) {
    // Any positive size: a window can take it, and a full screen scales it.
    current_ = {width, height, refreshRate > 0 ? refreshRate : current_.refreshRate};
    fullScreen_ = fullScreen;
    return true;
}

HeadlessDisplay& Display::headless() {
    // One shared instance, built on first use; what is configured on it lasts until the next
    // change or reset.
    static HeadlessDisplay h;
    return h;
}

DisplayBackend& Display::backend() { return gBackend ? *gBackend : headless(); }
void Display::setBackend(DisplayBackend* b) { gBackend = b; }

std::vector<DisplayMode> Display::modes() { return backend().modes(); }
DisplayMode Display::current() { return backend().current(); }
bool Display::fullScreen() { return backend().fullScreen(); }

bool Display::setMode(int width, int height, int refreshRate, bool fullScreen) {
    const std::string what = std::to_string(width) + " x " + std::to_string(height) + " @ " +
                             std::to_string(refreshRate) + (fullScreen ? " full screen" : " windowed");
    if (width <= 0 || height <= 0) {
        log("Display: refused mode " + what + " (size must be positive)");
        return false;
    }
    if (!backend().setMode(width, height, refreshRate, fullScreen)) {
        log("Display: the screen does not offer " + what);
        return false;
    }
    return true;
}

// Resends the current size and rate, so it fails if the backend reports a non-positive size or
// refuses the mode.
bool Display::setFullScreen(bool on) {
    const DisplayMode m = current();
    return setMode(m.width, m.height, m.refreshRate, on);
}

}  // namespace dusk
