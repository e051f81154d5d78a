#pragma once
// What the player chose for the window's pacing (frame-rate cap, vertical
// sync) and what the window went through (sent to the background). The game
// writes the choices and reads the signal; the desktop backend reads the
// choices and raises the signal; headless runs keep both as plain values.
namespace dusk {

class WindowState {
public:
    // Frames per second the loop may draw at most; 0 is no cap.
    static void setFrameRateCap(int fps);
    static int frameRateCap();
    static void setVsync(bool on);
    static bool vsync();
    // Raised by the backend when the window loses focus, is minimised or the
    // page goes to the background; listeners compare the count with the last one they saw.
    static void reportBackgrounded();
    static long backgroundedCount();
    // The drawable size in pixels, as the backend last reported it (1280x720 headless).
    static void setWindowSize(int width, int height);
    static int windowWidth();
    static int windowHeight();
    // Back to the defaults (no cap, vsync on, 1280x720); the count keeps running.
    static void reset();
};

}  // namespace dusk
