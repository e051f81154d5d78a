#include "platform/display/WindowState.h"

#include <algorithm>

namespace dusk {
namespace {
int gCap = 0;
bool gVsync = true;
long gBackgrounded = 0;
}  // namespace

void WindowState::setFrameRateCap(int fps) { gCap = std::max(0, fps); }
int WindowState::frameRateCap() { return gCap; }
void WindowState::setVsync(bool on) { gVsync = on; }
bool WindowState::vsync() { return gVsync; }
void WindowState::reportBackgrounded() { ++gBackgrounded; }
long WindowState::backgroundedCount() { return gBackgrounded; }
void WindowState::reset() {
    gCap = 0;
    gVsync = true;
}

}  // namespace dusk
