/*
 * Puts the game on an HTML canvas through Emscripten: drawing, input, sound and display mode. The
 * DOM callbacks only translate events and queue them; poll later replays the queue through the
 * touch controls and the key feed, then samples the gamepad and publishes the pointer. Resuming
 * sound is the exception and happens inside the callbacks, because browsers allow it only during a
 * gesture. open has to succeed before attach, which installs the audio backend that open makes.
 * present refits the canvas before drawing, so callbacks and poll work with the size and pixel
 * ratio of the last present, or of open before the first one.
 */
#include "platform/web/Browser.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/desktop/AlAudio.h"
#include "platform/desktop/Gl.h"
#include "platform/display/Display.h"
#include "platform/display/WindowState.h"
#include "platform/ui/UI.h"
#include "platform/web/DomKeys.h"

namespace dusk::web {
namespace {

// The browser's JavaScript, kept out of the formatter's hands (it would split `===`).
// clang-format off
// Resumes every audio context the browser's OpenAL made; only a user gesture may.
EM_JS(void, resumeAudioContexts, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
    }
});

// Gives 1 only if there is at least one context and none is suspended. A single stopped context
// gives 0, so unlockAudio tries again at the next gesture.
EM_JS(int, audioContextsRunning, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return 0;
    var any = 0;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (!c || !c.audioCtx) continue;
        if (c.audioCtx.state !== 'running') return 0;
        any = 1;
    }
    return any;
});

// The page may set Module.maxPixelRatio. A missing, non-numeric or non-positive value comes back
// as 0, which followCanvasSize reads as "use kMaxPixelRatio".
EM_JS(double, pageMaxPixelRatio, (), {
    var r = Module['maxPixelRatio'];
    return typeof r === 'number' && r > 0 ? r : 0;
});

EM_JS(void, setCanvasCursor, (const char* selector, int visible), {
    var c = document.querySelector(UTF8ToString(selector));
    if (c) c.style.cursor = visible ? 'default' : 'none';
});
// clang-format on

Browser* self(void* user) { return static_cast<Browser*>(user); }

// The page is the screen: one mode, its current size; full screen on request.
class BrowserDisplay final : public DisplayBackend {
public:
    explicit BrowserDisplay(const Browser& b) : browser_(b) {}
    std::vector<DisplayMode> modes() const override { return {current()}; }
    DisplayMode current() const override { return {browser_.width(), browser_.height(), 60}; }
    bool fullScreen() const override {
        EmscriptenFullscreenChangeEvent s{};
        return emscripten_get_fullscreen_status(&s) == EMSCRIPTEN_RESULT_SUCCESS && s.isFullscreen;
    }
    // The size only has to be positive; it is not applied, because the canvas takes its size from
    // the page in followCanvasSize.
    bool setMode(int width, int height, int, bool full) override {
        if (width <= 0 || height <= 0) return false;
        if (full == fullScreen()) return true;
        // Browsers grant full screen only inside a gesture: deferred until the next one.
        const EMSCRIPTEN_RESULT r = full ? emscripten_request_fullscreen("#canvas", 1) : emscripten_exit_fullscreen();
        // Deferred counts as success although nothing has changed yet, so fullScreen() can still
        // answer false after setMode(…, true) returned true.
        return r == EMSCRIPTEN_RESULT_SUCCESS || r == EMSCRIPTEN_RESULT_DEFERRED;
    }

private:
    // Read live on each call, so the Browser must outlive this object.
    const Browser& browser_;
};

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* ev, void* user) {
    const Key k = keyFromDomCode(ev->code);
    Browser& b = *self(user);
    // Comes before the Unknown test, so that a key the game does not read can still start the
    // sound.
    b.unlockAudio();
    if (k == Key::Unknown) return EM_FALSE;
    // Auto-repeat is not queued, so a held key is one press. The return below still claims the
    // repeats, or a held arrow or Space would scroll the page.
    if (!ev->repeat) b.queue({Browser::Event::Kind::Key, 0, 0, 0, k, type == EMSCRIPTEN_EVENT_KEYDOWN});
    // The page keeps the function keys (reload, developer tools); the game takes the rest.
    return k >= Key::F1 && k <= Key::F12 ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* ev, void* user) {
    Browser& b = *self(user);
    const float r = b.pixelRatio();
    // Events arrive in CSS pixels and the queue holds drawable pixels: at a ratio of 2, x = 100 is
    // queued as 200.
    const float x = static_cast<float>(ev->targetX) * r, y = static_cast<float>(ev->targetY) * r;
    using K = Browser::Event::Kind;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        b.queue({K::PointerMove, desktop::TouchControls::kMouse, x, y});
        return EM_FALSE;
    }
    // Only the main button acts as the pointer; the others stay with the page.
    if (ev->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        b.unlockAudio();
        b.queue({K::PointerDown, desktop::TouchControls::kMouse, x, y});
    } else {
        b.queue({K::PointerUp, desktop::TouchControls::kMouse, x, y});
    }
    return EM_TRUE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* ev, void* user) {
    // The page scrolls by pixels, lines or pages; the game reads notches, up positive.
    const double perNotch = ev->deltaMode == DOM_DELTA_PIXEL ? 100.0 : ev->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    Browser::Event e{Browser::Event::Kind::Wheel};
    e.x = static_cast<float>(ev->deltaX / perNotch);
    // The DOM counts scrolling down as positive, hence the minus: a pixel delta of 100 becomes -1
    // notch, a line delta of -3 becomes +1.
    e.y = static_cast<float>(-ev->deltaY / perNotch);
    self(user)->queue(e);
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* ev, void* user) {
    Browser& b = *self(user);
    const float r = b.pixelRatio();
    using K = Browser::Event::Kind;
    // A cancelled touch falls into the last case with touchend, so a finger the system takes away
    // is not left pressed.
    const K kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? K::PointerDown
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? K::PointerMove
                                                        : K::PointerUp;
    if (kind == K::PointerDown) b.unlockAudio();
    for (int i = 0; i < ev->numTouches; ++i) {
        const EmscriptenTouchPoint& t = ev->touches[i];
        // The list also holds fingers that are merely resting. Without this test a second finger
        // landing would press the first one again.
        if (!t.isChanged) continue;
        b.queue({kind, t.identifier, static_cast<float>(t.targetX) * r, static_cast<float>(t.targetY) * r});
    }
    // Taken whole: no page scroll or zoom, no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
    self(user)->queue({Browser::Event::Kind::Blur});
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* ev, void* user) {
    // Only going hidden is queued; coming back needs no event.
    if (ev->hidden) self(user)->queue({Browser::Event::Kind::Hidden});
    return EM_FALSE;
}

}  // namespace

// The Gamepad API is polled: the first connected pad is the current one.
struct Browser::Pads {
    // Index of the pad in use, or -1 while there is none.
    int current = -1;
    // The state last passed on for each button index, so that sample reports changes only.
    std::array<bool, 17> held{};

    void sample(InputState& input) {
        // The status calls below read the snapshot taken here, so this has to come first in every
        // frame.
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        const int n = emscripten_get_num_gamepads();
        EmscriptenGamepadEvent pad{};
        if (current >= 0 &&
            (emscripten_get_gamepad_status(current, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)) {
            // Unplugged mid-press: everything it held lets go now.
            input.setGamepadConnected(false);
            // With the record cleared, a button already down on the next pad is reported as a
            // fresh press.
            held.fill(false);
            current = -1;
        }
        // Searches only while no pad is current. Since the unplug check runs first, another
        // connected pad can take over in the same frame.
        for (int i = 0; current < 0 && i < n; ++i)
            if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) {
                current = i;
                log(std::string("gamepad connected: ") + pad.id);
                input.setGamepadConnected(true);
            }
        if (current < 0 || emscripten_get_gamepad_status(current, &pad) != EMSCRIPTEN_RESULT_SUCCESS) return;
        for (int b = 0; b < static_cast<int>(held.size()) && b < pad.numButtons; ++b) {
            bool ok = false;
            const PadButton pb = padButtonFromStandard(b, &ok);
            const bool down = pad.digitalButton[b] != 0;
            // Skips buttons the game has no name for and those that have not changed since the
            // last frame.
            if (!ok || held[b] == down) continue;
            held[b] = down;
            input.setPadButton(pb, down);
        }
        // The first pair of axes feeds stick 0 and the second stick 1. A pad with fewer than four
        // axes sets neither.
        if (pad.numAxes >= 4) {
            input.setStick(0, stickFromGamepad(pad.axis[0], pad.axis[1]));
            input.setStick(1, stickFromGamepad(pad.axis[2], pad.axis[3]));
        }
    }
};

Browser::Browser() : pads_(std::make_unique<Pads>()) {}

// The global backend pointers are dropped before the objects they point to go away, and an audio
// backend installed by someone else is left in place. The renderer shuts down while its GL context
// still exists, so the context is destroyed last.
Browser::~Browser() {
    if (AudioSystem::backend() == audio_.get()) AudioSystem::setBackend(nullptr);
    Display::setBackend(nullptr);
    renderer_.shutdown();
    if (context_) emscripten_webgl_destroy_context(context_);
}

// Event callbacks are registered only after the context and the renderer have succeeded, so a
// failed open leaves none behind.
bool Browser::open(const std::string& canvas, std::string& error) {
    canvas_ = canvas;
    EmscriptenWebGLContextAttributes attrs;
    // Fills in the defaults, so it must run before the settings below or it would overwrite them.
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    // The world is drawn small and scaled up whole; a multisampled screen would refuse that copy.
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    // Emscripten reports failure as zero or a negative code. Resetting to 0 keeps the destructor
    // from destroying a context that was never made.
    if (context_ <= 0) {
        error = "this browser gave no WebGL2 context";
        context_ = 0;
        return false;
    }
    // The renderer's init needs a current context, and the canvas is sized before it runs.
    emscripten_webgl_make_context_current(context_);
    followCanvasSize();
    if (!renderer_.init(error)) return false;
    // Static, so that it stays alive after open returns while Display holds a bare pointer to it.
    static std::unique_ptr<BrowserDisplay> display;
    display = std::make_unique<BrowserDisplay>(*this);
    Display::setBackend(display.get());
    audio_ = std::make_unique<desktop::AlAudio>();
    audio_->open();

    // Every callback below gets this as its user pointer, which self() turns back into a Browser,
    // so the object must stay at one address.
    const char* c = canvas_.c_str();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, onMouse);
    // Released anywhere on the page: a press dragged off the canvas still lets go.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(c, this, EM_TRUE, onWheel);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    return true;
}

void Browser::attach(Engine& e) {
    e.addInputSource(this);
    AudioSystem::setBackend(audio_.get());
}

void Browser::detach(Engine& e) {
    e.removeInputSource(this);
    // Cleared only if it is still ours, so a backend set after attach survives.
    if (AudioSystem::backend() == audio_.get()) AudioSystem::setBackend(nullptr);
}

// Must be called straight from an event callback: from poll the gesture would be over and the
// browser could refuse. Once sound runs, further calls do nothing.
void Browser::unlockAudio() {
    if (!audioRunning()) resumeAudioContexts();
}

bool Browser::audioRunning() { return audioContextsRunning() != 0; }

void Browser::followCanvasSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    // Sharp on high-density phones, but no more than twice the CSS pixels (or what the
    // page allows): past that the fill costs more than the eye gains.
    const double pageMax = pageMaxPixelRatio();
    // With no page limit a device ratio of 3 is held to 2, so a canvas of 400 by 300 CSS pixels
    // gets 800 by 600 drawable ones.
    pixelRatio_ = static_cast<float>(
        std::clamp(emscripten_get_device_pixel_ratio(), 0.5, pageMax > 0 ? pageMax : kMaxPixelRatio));
    // At least one pixel each way, even when the page has collapsed the canvas to nothing.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio_)));
    // Setting a canvas's size clears it, even to the same value, so an unchanged size stops here.
    // The pixel ratio has been refreshed by then.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
    touch_.setWindowSize(w, h);
}

void Browser::poll(Engine& e, InputState& input) {
    float s, ox, oy;
    desktop::Renderer::uiTransform(width_, height_, s, ox, oy);
    // Undoes the UI transform: with a scale of 2 and an offset of 10, drawable x = 110 is UI x =
    // 50.
    auto toUi = [&](Vec2 p) { return Vec2{(p.x - ox) / s, (p.y - oy) / s}; };
    bool anyInput = false;
    // Set before the replay, so that this frame's presses meet this frame's layout.
    touch_.setLayout(input.touchLayout);
    input.touchPrompts = touch_.wanted();
    WindowState::setWindowSize(width_, height_);
    std::vector<Event> events;
    // Taking the whole queue leaves events_ empty, so anything queued during the replay waits for
    // the next poll and cannot disturb the loop.
    events.swap(events_);
    for (const Event& ev : events) {
        const Vec2 p{ev.x, ev.y};
        const bool mouse = ev.id == desktop::TouchControls::kMouse;
        switch (ev.kind) {
            case Event::Kind::Key:
                feed_.key(ev.key, desktop::InputFeed::From::Keyboard, ev.down, input);
                // Releases, moves and scrolling do not count as activity, only presses do.
                anyInput |= ev.down;
                break;
            case Event::Kind::PointerDown:
                anyInput = true;
                if (mouse)
                    mouse_ = p;
                else
                    touch_.setVisible(true);  // a touch screen: show the controls from now on
                // The on-screen controls have first claim on a press; one they refuse becomes a UI
                // click.
                if (!touch_.pointerDown(ev.id, p)) {
                    UISystem::pointerClick(toUi(p));
                    // The UI's pointer while it stays down (drags on the touch layout page).
                    if (uiPointer_ == kNoPointer) {
                        // The first unclaimed pointer keeps this role until it lifts. Later
                        // fingers still click but do not pull the drag away.
                        uiPointer_ = ev.id;
                        mouse_ = p;
                    }
                }
                applyTouch(input);  // a tap released before the frame still counts as a press
                break;
            case Event::Kind::PointerMove:
                if (mouse || ev.id == uiPointer_) mouse_ = p;
                // Finger moves all go to the controls, mouse moves only while the controls own the
                // mouse's press.
                if (!mouse || touch_.owns(ev.id)) touch_.pointerMove(ev.id, p);
                break;
            case Event::Kind::PointerUp:
                touch_.pointerUp(ev.id);
                if (ev.id == uiPointer_) uiPointer_ = kNoPointer;
                applyTouch(input);
                break;
            case Event::Kind::Wheel:
                input.addScroll({ev.x, ev.y});
                break;
            case Event::Kind::Hidden:
                // Hiding does all that losing focus does, with this callback run first.
                if (onHidden_) onHidden_();
                [[fallthrough]];
            case Event::Kind::Blur:
                // Keys and fingers held while the page loses focus would otherwise stay down.
                feed_.releaseKeyboard(input);
                touch_.releaseAll();
                uiPointer_ = kNoPointer;  // so is a drag on the UI
                applyTouch(input);
                WindowState::reportBackgrounded();
                break;
        }
    }
    pads_->sample(input);
    // Moves do not apply themselves in the loop, so this call is what carries them into the input.
    applyTouch(input);
    input.pointerPosition = toUi(mouse_);
    input.pointerHeld = uiPointer_ != kNoPointer;
    // Told once per frame, however many presses the queue held. Gamepad buttons do not set this
    // flag.
    if (anyInput) {
        if (AdSdk* ads = e.system<AdSdk>()) ads->notifyInput();
    }
}

std::string Browser::touchLayoutJson() const {
    nlohmann::json controls = nlohmann::json::array();
    // Controls are placed in drawable pixels, so dividing by the ratio returns to CSS pixels: 200
    // at a ratio of 2 is 100.
    for (const desktop::TouchControls::Placed& p : touch_.placed())
        controls.push_back({{"label", p.control == desktop::TouchControls::Control::Stick ? "Stick" : p.label},
                            {"x", p.center.x / pixelRatio_},
                            {"y", p.center.y / pixelRatio_},
                            {"radius", p.radius / pixelRatio_},
                            {"pressed", p.pressed}});
    return nlohmann::json{{"visible", touch_.visible()}, {"controls", controls}}.dump();
}

void Browser::present(Engine& e) {
    followCanvasSize();
    // The style is written only when it changes. appliedVisible_ starts at -1, which matches
    // neither value, so the first frame always writes it.
    if (const int visible = e.input().pointerVisible ? 1 : 0; visible != appliedVisible_) {
        setCanvasCursor(canvas_.c_str(), visible);
        appliedVisible_ = visible;
    }
    renderer_.render(e, width_, height_, &touch_);
}

}  // namespace dusk::web
