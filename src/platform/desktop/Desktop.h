#pragma once
// The desktop: one SDL window with an OpenGL 3.3 core context, the devices
// (keyboard, mouse, touch, gamepads) feeding the engine's InputState, sound
// through OpenAL Soft, and the renderer. The app's frame loop drives it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/desktop/InputFeed.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/TouchControls.h"
#include "platform/input/InputSystem.h"

namespace dusk::desktop {

struct DesktopConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool touch = false;   // on-screen controls from the start
    bool hidden = false;  // no window shown (harness runs)
    std::string title = "Dusk Acre";
    std::filesystem::path screenshotDir;  // F12 saves here
};

class Desktop final : public InputSource {
public:
    Desktop();
    ~Desktop() override;

    // False when there is no display to open a window on.
    static bool displayAvailable();
    bool open(const DesktopConfig& config, std::string& error);
    void close();

    // Registers as the engine's input source and audio backend.
    void attach(Engine& e);
    void detach(Engine& e);

    // Draws the scene and presents it.
    void present(Engine& e);
    // The bare loop: clear and present.
    void presentBare();
    // Reads what was drawn last (call before present swaps it away).
    bool screenshot(const std::filesystem::path& file);
    // RGBA of what was drawn last, bottom row first.
    std::vector<uint8_t> readPixels();
    void renderOnly(Engine& e);
    Renderer& renderer() { return renderer_; }

    bool quitRequested() const { return quit_; }
    void setFullscreen(bool on);
    bool fullscreen() const;
    int width() const { return width_; }
    int height() const { return height_; }
    const RenderStats& stats() const { return renderer_.stats(); }
    TouchControls& touch() { return touch_; }

    // InputSource: pumps the SDL events into this frame's input.
    void poll(Engine& e, InputState& input) override;

private:
    struct Pads;
    void handleKey(int scancode, bool down, bool repeat, int mods, InputState& input);
    void updatePointer(Engine& e, InputState& input);
    void applyTouch(InputState& input);
    void saveF12();
    void applyVsync();  // follows the player's choice (WindowState)

    void* window_ = nullptr;
    void* gl_ = nullptr;
    int width_ = 0, height_ = 0;
    bool quit_ = false;
    DesktopConfig config_;
    Renderer renderer_;
    TouchControls touch_;
    std::unique_ptr<Pads> pads_;
    std::unique_ptr<class AlAudio> audio_;
    InputFeed feed_;
    bool pendingShot_ = false;
    bool vsyncOn_ = false;
    Vec2 mouse_{};
    static constexpr long long kNoFinger = -2;  // TouchControls::kMouse is -1
    bool mouseHeld_ = false;
    long long uiFinger_ = kNoFinger;
    bool appliedVisible_ = true;
    PointerLock appliedLock_ = PointerLock::None;
};

}  // namespace dusk::desktop
