#pragma once
// The browser: one canvas with a WebGL2 context drawn by the shared GL
// renderer, the page's devices (touch, keyboard, mouse, the Gamepad API)
// feeding the engine's InputState, sound through the browser's OpenAL, and
// the page going to the background. The page's frame callback drives it.
//
// The page delivers events between frames; they are queued as they come and
// replayed in order when the frame reads its input, as the desktop pumps its
// event queue, so a tap released before the frame still counts as a press.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/desktop/InputFeed.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/TouchControls.h"
#include "platform/input/InputSystem.h"

namespace dusk::desktop {
class AlAudio;
}

namespace dusk::web {

class Browser final : public InputSource {
public:
    Browser();
    ~Browser() override;

    // `canvas` is a CSS selector ("#canvas").
    bool open(const std::string& canvas, std::string& error);
    void attach(Engine& e);
    void detach(Engine& e);
    // Follows the canvas's size on the page, then draws the frame.
    void present(Engine& e);

    const desktop::RenderStats& stats() const { return renderer_.stats(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the page's sound runs: browsers hold it until a touch, click or key.
    static bool audioRunning();
    // The on-screen controls as placed now, in the page's CSS pixels:
    // {"visible": bool, "controls": [{"label", "x", "y", "radius", "pressed"}]}.
    std::string touchLayoutJson() const;
    // Runs when the page goes to the background (a last chance to save).
    void onHidden(std::function<void()> fn) { onHidden_ = std::move(fn); }

    // InputSource: replays the queued page events into this frame's input.
    void poll(Engine& e, InputState& input) override;

    // Event entry points for the page's callbacks (public so the C callbacks reach them).
    struct Event {
        enum class Kind { Key, PointerDown, PointerMove, PointerUp, Wheel, Blur, Hidden } kind;
        long long id = 0;  // finger, or TouchControls::kMouse
        float x = 0, y = 0;
        Key key = Key::Unknown;
        bool down = false;
    };
    void queue(const Event& ev) { events_.push_back(ev); }
    // The first gesture lets the page's sound start (browsers keep it suspended until then).
    void unlockAudio();
    static constexpr double kMaxPixelRatio = 2.0;
    // CSS pixels on the canvas to drawable pixels.
    float pixelRatio() const { return pixelRatio_; }

private:
    struct Pads;
    void followCanvasSize();
    void applyTouch(InputState& input) { feed_.touch(touch_, input); }

    std::string canvas_;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    float pixelRatio_ = 1;
    desktop::Renderer renderer_;
    desktop::TouchControls touch_;
    desktop::InputFeed feed_;
    std::unique_ptr<Pads> pads_;
    std::unique_ptr<desktop::AlAudio> audio_;
    std::vector<Event> events_;
    std::function<void()> onHidden_;
    int appliedVisible_ = -1;
    Vec2 mouse_{};
    static constexpr long long kNoPointer = -2;  // desktop::TouchControls::kMouse is -1
    long long uiPointer_ = kNoPointer;           // the mouse or finger the UI follows while down
};

}  // namespace dusk::web
