/*
 * Keeps the window's pacing choices, size and background count in file-level variables that the
 * static methods read and write without locking.
 */
#include "platform/display/WindowState.h"

#include <algorithm>

namespace dusk {
namespace {
int gCap = 0;
bool gVsync = true;
long gBackgrounded = 0;
int gWidth = 1280, gHeight = 720;
}  // namespace

void WindowState::setFrameRateCap(int fps) { gCap = std::max(0, fps); }
int WindowState::frameRateCap() { return gCap; }
void WindowState::setVsync(bool on) { gVsync = on; }
bool WindowState::vsync() { return gVsync; }
void WindowState::reportBackgrounded() { ++gBackgrounded; }
long WindowState::backgroundedCount() { return gBackgrounded; }
void WindowState::setWindowSize(int width, int height) {
    // A zero or negative size is ignored whole, so readers keep the last usable pair and can
    // divide by it.
    if (width <= 0 || height <= 0) return;
    gWidth = width;
    gHeight = height;
}
int WindowState::windowWidth() { return gWidth; }
int WindowState::windowHeight() { return gHeight; }
// These values must match the initialisers above.
void WindowState::reset() {
    gCap = 0;
    gVsync = true;
    gWidth = 1280;
    gHeight = 720;
}

}  // namespace dusk
