/*
 * Runs the game's window: brings up SDL, an OpenGL 3.3 context, the renderer and sound, then
 * carries input to the engine and frames to the screen. open() comes first, and attach() then
 * registers the window as input source and its sound as audio backend. After that poll() turns SDL
 * events into input state, and present() draws and swaps; detach() and close() undo the set-up in
 * reverse. width_ and height_ hold drawable pixels, and mouse and finger positions are brought to
 * that scale before the touch controls or the UI see them.
 */
#include "platform/desktop/Desktop.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/desktop/AlAudio.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/KeyMap.h"
#include "platform/desktop/Png.h"
#include "platform/display/Display.h"
#include "platform/display/WindowState.h"
#include "platform/ui/UI.h"

namespace dusk::desktop {
namespace {
SDL_Window* win(void* w) { return static_cast<SDL_Window*>(w); }

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. That test sits in an
// #if of its own because a preprocessor without __has_feature could not parse the call.
#define DUSK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSK_LEAK_CHECKED 1
#endif
#endif

// Under the leak checker only: the GL driver is unloaded when the window closes, and the
// memory it still held then reads as leaked from an unknown place. Keeping the driver
// loaded lets the checker see that memory as the driver's (reachable), not ours.
void keepGlDriverLoaded() {
#ifdef DUSK_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD means nothing new is loaded: the call finds the driver already in
            // memory, and RTLD_NODELETE marks it to stay there when its last user closes it.
            if (name.ends_with("_dri.so") || name.find("libgallium") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero keeps the walk going to the next loaded object; any other value would end it.
            return 0;
        },
        nullptr);
#endif
}

// The screen's modes and full screen, for the settings menu.
class SdlDisplay final : public DisplayBackend {
public:
    explicit SdlDisplay(SDL_Window* w) : window_(w) {}
    std::vector<DisplayMode> modes() const override {
        std::vector<DisplayMode> out;
        // SDL answers with a negative index on failure; the first display then stands in.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            DisplayMode d{m.w, m.h, m.refresh_rate};
            // SDL lists modes by pixel format too, so one size and rate can come up several times.
            // The first is kept, which leaves the list in SDL's order.
            if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
        }
        return out;
    }
    // The size is the window's, in window coordinates, while the rate is that of the display it is
    // on. If SDL cannot tell the mode, the rate reads 0.
    DisplayMode current() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_DisplayMode m{};
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &m);
        return {w, h, m.refresh_rate};
    }
    bool fullScreen() const override {
        // The constant is made of more than one bit and shares one with exclusive full screen, so
        // the whole mask is compared; a test for non-zero would accept both kinds.
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // The refresh rate is ignored in both cases. False means a size of zero or less, or that SDL
    // refused the switch.
    bool setMode(int width, int height, int, bool full) override {
        if (width <= 0 || height <= 0) return false;
        if (!full) {
            if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
            // Size before position: centring works from the size the window has at that moment.
            SDL_SetWindowSize(window_, width, height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            return true;
        }
        // Full screen uses the desktop's own mode; the size picks the windowed size to come back to.
        SDL_SetWindowSize(window_, width, height);
        return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }

private:
    // Borrowed, not owned: Desktop::close() takes this backend out of Display before it destroys
    // the window.
    SDL_Window* window_;
};
}  // namespace

// The connected game controllers by SDL instance id. Several may be open, but input is taken from
// one, the current pad; current is either -1 or a key of open.
struct Desktop::Pads {
    std::map<SDL_JoystickID, SDL_GameController*> open;
    SDL_JoystickID current = -1;

    // A device index is good for opening a pad but shifts as others come and go, so from here on
    // the pad goes by its instance id, which SDL also puts in its button and removal events.
    void added(int deviceIndex, InputState& input) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
        if (!gc) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        // Opening a pad that is already open returns the same object with its count raised, so the
        // close here undoes just the extra open and the stored pointer stays valid.
        if (open.count(id)) {
            SDL_GameControllerClose(gc);  // already ours: SDL reports pads present at start twice
            return;
        }
        open[id] = gc;
        log(std::string("gamepad connected: ") + (SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?"));
        if (current < 0) {
            current = id;
            input.setGamepadConnected(true);
        }
    }
    void removed(SDL_JoystickID id, InputState& input) {
        auto it = open.find(id);
        if (it == open.end()) return;
        SDL_GameControllerClose(it->second);
        open.erase(it);
        if (id != current) return;
        // Unplugged mid-press: everything it held lets go now.
        input.setGamepadConnected(false);
        current = -1;
        // Another pad takes over at once, the one with the lowest id since the map is ordered:
        // with 0, 2 and 3 open, pulling 0 makes 2 current.
        if (!open.empty()) {
            current = open.begin()->first;
            input.setGamepadConnected(true);
        }
    }
    // Presses on pads other than the current one are dropped, and so are buttons for which
    // padButtonFromSdl() leaves ok false.
    void button(SDL_JoystickID id, int b, bool down, InputState& input) const {
        if (id != current) return;
        bool ok = false;
        const PadButton pb = padButtonFromSdl(static_cast<SDL_GameControllerButton>(b), &ok);
        if (ok) input.setPadButton(pb, down);
    }
    // Sticks are read as they stand once per poll rather than from axis events. With no pad,
    // current is -1, which is not in the map, and nothing is written.
    void sticks(InputState& input) const {
        auto it = open.find(current);
        if (it == open.end()) return;
        SDL_GameController* gc = it->second;
        input.setStick(0, stickFromRaw(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX),
                                       SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY)));
        input.setStick(1, stickFromRaw(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX),
                                       SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTY)));
    }
    void closeAll() {
        for (auto& [id, gc] : open) SDL_GameControllerClose(gc);
        open.clear();
        current = -1;
    }
};

Desktop::Desktop() : pads_(std::make_unique<Pads>()) {}
Desktop::~Desktop() { close(); }

// Looks at the environment alone: a variable that is set but names a display out of reach still
// gives true, and open() finds that out.
bool Desktop::displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// On failure returns false with the reason in error. Until window_ is set close() would return at
// once, so the earlier failures after SDL_Init call SDL_Quit() themselves; once there is a window,
// close() does the clearing up.
bool Desktop::open(const DesktopConfig& config, std::string& error) {
    config_ = config;
    // Display libraries complain on their own while SDL probes them; the game says it once.
    const int savedErr = dup(2);
    const int devnull = ::open("/dev/null", O_WRONLY);
    // Standard error is redirected only when a copy of it was saved, as it could not be restored
    // otherwise. The :: on open and close picks the system calls over this class's own methods.
    if (savedErr >= 0 && devnull >= 0) dup2(devnull, 2);
    const int initRc = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (savedErr >= 0) {
        dup2(savedErr, 2);
        ::close(savedErr);
    }
    if (devnull >= 0) ::close(devnull);
    if (initRc != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // SDL falls back to drawing off screen when the display named cannot be reached: no one would see that.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::string_view(driver) != "x11" && std::string_view(driver) != "wayland")) {
        error = std::string("no display to open a window on (video driver ") + (driver ? driver : "none") + ")";
        SDL_Quit();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    gl_ = SDL_GL_CreateContext(win(window_));
    if (!gl_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    keepGlDriverLoaded();
    vsyncOn_ = !(config.vsync && WindowState::vsync());  // forces the first apply
    applyVsync();
    // On a high-DPI screen the drawable is larger than the window size asked for; the renderer and
    // touch controls work in these pixels.
    SDL_GL_GetDrawableSize(win(window_), &width_, &height_);
    if (!renderer_.init(error)) {
        close();
        return false;
    }
    touch_.setWindowSize(width_, height_);
    touch_.setVisible(config.touch);
    // Display is handed a plain pointer, so the object has to outlive this call; it stays until
    // the next successful open() replaces it.
    static std::unique_ptr<SdlDisplay> display;
    display = std::make_unique<SdlDisplay>(win(window_));
    Display::setBackend(display.get());
    audio_ = std::make_unique<AlAudio>();
    // The result is ignored on purpose: without a device the game starts silent and
    // AlAudio::frame() tries again later.
    audio_->open();
    return true;
}

// A second call does nothing, since window_ marks whether there is anything to close. The order
// matters: backends are unregistered before what they point to goes, the renderer shuts down while
// its context still exists, and the context goes before its window.
void Desktop::close() {
    if (!window_) return;
    Display::setBackend(nullptr);
    if (AudioSystem::backend() == audio_.get()) AudioSystem::setBackend(nullptr);
    audio_.reset();
    pads_->closeAll();
    renderer_.shutdown();
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    SDL_DestroyWindow(win(window_));
    gl_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
}

// Needs a successful open() first, as audio_ is null before it. close() does not take back the
// input source, so detach() must come before this object goes while the engine lives on.
void Desktop::attach(Engine& e) {
    e.addInputSource(this);
    AudioSystem::setBackend(audio_.get());
}

void Desktop::detach(Engine& e) {
    e.removeInputSource(this);
    // A backend that someone else has set in the meantime is left in place.
    if (AudioSystem::backend() == audio_.get()) AudioSystem::setBackend(nullptr);
}

void Desktop::setFullscreen(bool on) { SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool Desktop::fullscreen() const {
    return (SDL_GetWindowFlags(win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Auto-repeat has no effect here at all. F11 and F12 do their job and still reach the game as
// keys; the press of Alt+Enter does not, though the release of Enter is passed on.
void Desktop::handleKey(int scancode, bool down, bool repeat, int mods, InputState& input) {
    const auto code = static_cast<SDL_Scancode>(scancode);
    if (down && !repeat) {
        if ((code == SDL_SCANCODE_RETURN && (mods & KMOD_ALT)) || code == SDL_SCANCODE_F11) {
            setFullscreen(!fullscreen());
            if (code == SDL_SCANCODE_RETURN) return;  // Alt+Enter is the window's, not the game's
        }
        // Just a note for present(), which takes the picture once a frame has been drawn.
        if (code == SDL_SCANCODE_F12) pendingShot_ = true;
    }
    if (repeat) return;
    feed_.key(keyFromScancode(code), InputFeed::From::Keyboard, down, input);
}

void Desktop::applyTouch(InputState& input) { feed_.touch(touch_, input); }

void Desktop::updatePointer(Engine&, InputState& input) {
    float s, ox, oy;
    Renderer::uiTransform(width_, height_, s, ox, oy);
    const UiScreenMap screen = uiScreenMap(width_, height_);
    UISystem::setCanvasSize({screen.canvasWidth, screen.canvasHeight});
    // Undoes the UI transform: with s = 1.5 and ox = 0, a pointer at pixel 960 lands on UI x 640.
    // Beyond the UI area the result is negative or past the canvas.
    input.pointerPosition = {(mouse_.x - ox) / s, (mouse_.y - oy) / s};
    input.pointerHeld = mouseHeld_ || uiFinger_ != kNoFinger;
}

// Empties SDL's event queue, then reads what is sampled rather than reported: sticks, touch
// controls and pointer. Those come last so that they see the whole batch, including a resize or a
// pad plugged in during it.
void Desktop::poll(Engine& e, InputState& input) {
    SDL_Event ev;
    float s, ox, oy;
    Renderer::uiTransform(width_, height_, s, ox, oy);
    auto toUi = [&](Vec2 p) { return Vec2{(p.x - ox) / s, (p.y - oy) / s}; };
    // Drawable pixels per window coordinate (high-DPI screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win(window_), &ww, &wh);
    // A 1280 wide window with a 2560 wide drawable gives 2, so a mouse at x 300 becomes pixel 600.
    // The max() keeps a zero window size from dividing by zero.
    const float dpiX = static_cast<float>(width_) / std::max(1, ww),
                dpiY = static_cast<float>(height_) / std::max(1, wh);
    // Set by presses: keys, the left mouse button, fingers and pad buttons. Motion, the wheel and
    // releases do not count, and the ads are told at most once per poll.
    bool anyInput = false;
    touch_.setLayout(input.touchLayout);
    input.touchPrompts = touch_.wanted();
    WindowState::setWindowSize(width_, height_);
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(win(window_), &width_, &height_);
                    touch_.setWindowSize(width_, height_);
                    // toUi holds these three by reference, so clicks later in the same batch are
                    // already mapped with the new size.
                    Renderer::uiTransform(width_, height_, s, ox, oy);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys held while the window loses focus would otherwise stay down.
                    feed_.releaseKeyboard(input);
                    touch_.releaseAll();
                    mouseHeld_ = false;  // so is a drag on the UI
                    uiFinger_ = kNoFinger;
                    WindowState::reportBackgrounded();
                } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    WindowState::reportBackgrounded();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                WindowState::reportBackgrounded();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handleKey(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN, ev.key.repeat != 0, ev.key.keysym.mod, input);
                anyInput |= ev.type == SDL_KEYDOWN;
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. Fingers have their own cases below,
                // so taking these as well would count a tap twice.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                mouse_ = {ev.motion.x * dpiX, ev.motion.y * dpiY};
                // The mouse moves a touch control only while it holds one, that is, after a press
                // that the control took.
                if (touch_.owns(TouchControls::kMouse)) touch_.pointerMove(TouchControls::kMouse, mouse_);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                mouse_ = {ev.button.x * dpiX, ev.button.y * dpiY};
                anyInput = true;
                if (!touch_.pointerDown(TouchControls::kMouse, mouse_)) {
                    UISystem::pointerClick(toUi(mouse_));
                    mouseHeld_ = true;  // a drag on the UI (the touch layout page)
                }
                applyTouch(input);  // a tap released before the frame still counts as a press
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                touch_.pointerUp(TouchControls::kMouse);
                mouseHeld_ = false;
                applyTouch(input);
                break;
            case SDL_MOUSEWHEEL: {
                // With flipped scrolling SDL reports the opposite sign; the factor undoes it, so a
                // reported y of 1 becomes -1.
                const float dir = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.addScroll({ev.wheel.x * dir, ev.wheel.y * dir});
                break;
            }
            case SDL_FINGERDOWN: {
                // Finger coordinates run from 0 to 1 across the window, so they scale by the
                // drawable size without the DPI factor: 0.5 on a 1920 wide drawable is 960.
                const Vec2 p{ev.tfinger.x * width_, ev.tfinger.y * height_};
                anyInput = true;
                touch_.setVisible(true);  // a touch screen: show the controls from now on
                const auto id = static_cast<long long>(ev.tfinger.fingerId);
                if (!touch_.pointerDown(id, p)) {
                    UISystem::pointerClick(toUi(p));
                    // The first free finger is the UI's pointer while it stays down (drags).
                    if (uiFinger_ == kNoFinger) {
                        uiFinger_ = id;
                        mouse_ = p;
                    }
                }
                applyTouch(input);
                break;
            }
            case SDL_FINGERMOTION: {
                const auto id = static_cast<long long>(ev.tfinger.fingerId);
                const Vec2 p{ev.tfinger.x * width_, ev.tfinger.y * height_};
                touch_.pointerMove(id, p);
                if (id == uiFinger_) mouse_ = p;
                break;
            }
            case SDL_FINGERUP: {
                const auto id = static_cast<long long>(ev.tfinger.fingerId);
                touch_.pointerUp(id);
                // mouse_ keeps the finger's last place, so the UI pointer stays where the finger
                // lifted.
                if (id == uiFinger_) uiFinger_ = kNoFinger;
                applyTouch(input);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                pads_->added(ev.cdevice.which, input);
                break;  // a device index
            case SDL_CONTROLLERDEVICEREMOVED:
                pads_->removed(ev.cdevice.which, input);
                break;  // an instance id
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                pads_->button(ev.cbutton.which, ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN, input);
                anyInput |= ev.type == SDL_CONTROLLERBUTTONDOWN;
                break;
            default:
                break;
        }
    }
    pads_->sticks(input);
    // Motion events only move the touch pointers; their effect on the input arrives with this
    // call.
    applyTouch(input);
    updatePointer(e, input);
    if (anyInput) {
        if (AdSdk* ads = e.system<AdSdk>()) ads->notifyInput();
    }
}

// present() calls this each frame, so a changed setting takes hold on the next one. vsyncOn_
// records what was asked for, not what the driver granted, so a refusal is not retried every
// frame.
void Desktop::applyVsync() {
    // Off while measuring (--no-vsync) whatever the player chose; adaptive first, then plain.
    const bool want = config_.vsync && WindowState::vsync();
    if (want == vsyncOn_) return;
    vsyncOn_ = want;
    if (want) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Desktop::renderOnly(Engine& e) { renderer_.render(e, width_, height_, &touch_); }

void Desktop::present(Engine& e) {
    // The pointer as the game asks: shown or hidden, confined to the window or free.
    const InputState& in = e.input();
    // The applied values mirror what SDL was last told, so SDL is called just when the game
    // changes its wish. Any lock other than None confines the pointer; Locked also switches to
    // relative motion.
    if (in.pointerVisible != appliedVisible_) {
        SDL_ShowCursor(in.pointerVisible ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible_ = in.pointerVisible;
    }
    if (in.pointerLock != appliedLock_) {
        SDL_SetWindowGrab(win(window_), in.pointerLock != PointerLock::None ? SDL_TRUE : SDL_FALSE);
        SDL_SetRelativeMouseMode(in.pointerLock == PointerLock::Locked ? SDL_TRUE : SDL_FALSE);
        appliedLock_ = in.pointerLock;
    }
    applyVsync();
    renderOnly(e);
    // Between drawing and swapping, because the back buffer's content is undefined after a swap.
    // The flag is cleared first, so one press makes one attempt even if saving fails.
    if (pendingShot_) {
        pendingShot_ = false;
        saveF12();
    }
    SDL_GL_SwapWindow(win(window_));
}

// Shows a cleared frame without the engine. Pointer, vsync and a pending screenshot wait for the
// next present().
void Desktop::presentBare() {
    renderer_.clearOnly(width_, height_);
    SDL_GL_SwapWindow(win(window_));
}

std::vector<uint8_t> Desktop::readPixels() {
    // Waits until the GPU has finished the drawing issued so far; needs the context made in
    // open().
    glFinish();
    return renderer_.readPixels(width_, height_);
}

bool Desktop::screenshot(const std::filesystem::path& file) {
    glFinish();
    return writePng(file, width_, height_, renderer_.readPixels(width_, height_), true);
}

void Desktop::saveF12() {
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    // Without a configured folder the picture goes to the working directory as it is at the time
    // of the key press.
    std::filesystem::path dir = config_.screenshotDir.empty() ? std::filesystem::current_path() : config_.screenshotDir;
    const std::filesystem::path file = dir / (std::string("screenshot-") + stamp + ".png");
    if (screenshot(file))
        log("screenshot saved: " + file.string());
    else
        log("screenshot could not be saved: " + file.string());
}

}  // namespace dusk::desktop
