// Devices coming and going under a real window: a table of injected events (a gamepad added,
// unplugged in the middle of a press and plugged back; the window minimised and restored; focus
// lost with keys held) played frame by frame through the desktop backend into the engine. No
// crash, nothing left held, the pad usable again. The gamepad is SDL's own virtual device, so
// its arrival and removal take the path a real one does; its presses are
// injected as the controller events it would send. Needs a display (scripts/devices-check starts one).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/desktop/AlAudio.h"
#include "platform/desktop/Desktop.h"
#include "platform/display/WindowState.h"
#include "support/Harness.h"

namespace dusk::desktop {
namespace {

class DevicesTest : public ::testing::Test {
public:  // the table's steps reach these
    void SetUp() override {
        if (!Desktop::displayAvailable()) GTEST_SKIP() << "no display (scripts/devices-check starts one)";
        DesktopConfig c;
        c.width = 320;
        c.height = 180;
        c.hidden = true;
        c.vsync = false;
        std::string error;
        if (!desk.open(c, error)) GTEST_SKIP() << error;
        desk.attach(*h.engine);
    }
    void TearDown() override {
        if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        desk.detach(*h.engine);
    }
    // One frame: the backend reads the events queued so far, the game steps, the picture is shown.
    void frame() {
        h.frames(1);
        desk.present(*h.engine);
    }
    void plugPad() {
        pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(pad, 0) << SDL_GetError();
        frame();
        frame();
    }
    void unplugPad() {
        ASSERT_EQ(SDL_JoystickDetachVirtual(pad), 0) << SDL_GetError();
        pad = -1;
        frame();
    }
    // A press as the controller reports it, from the plugged-in pad.
    void padButton(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = SDL_JoystickGetDeviceInstanceID(pad);
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        frame();
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
        frame();
    }
    void keyEvent(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
        frame();
    }
    bool padHeld(PadButton b) const {
        const auto* p = h.engine->input().gamepad();
        return p && p->held(b);
    }

    test::Harness h;
    Desktop desk;
    int pad = -1;  // the virtual device's index while plugged in
};

TEST_F(DevicesTest, EachInjectedEventLeavesNothingHeldTheGameRunningAndSoundOn) {
    struct Case {
        const char* name;
        std::function<void(DevicesTest&)> play;
        std::function<void(DevicesTest&)> check;
    };
    const std::vector<Case> table = {
        {"gamepad added",
         [](DevicesTest& t) {
             t.plugPad();
             t.padButton(SDL_CONTROLLER_BUTTON_A, true);
         },
         [](DevicesTest& t) {
             EXPECT_TRUE(t.h.engine->input().gamepadConnected());
             EXPECT_TRUE(t.padHeld(PadButton::South));
             t.padButton(SDL_CONTROLLER_BUTTON_A, false);
             EXPECT_FALSE(t.padHeld(PadButton::South));
         }},
        {"gamepad removed mid-press",
         [](DevicesTest& t) {
             t.plugPad();
             t.padButton(SDL_CONTROLLER_BUTTON_B, true);
             ASSERT_TRUE(t.padHeld(PadButton::East));
             t.unplugPad();
         },
         [](DevicesTest& t) {
             EXPECT_FALSE(t.h.engine->input().gamepadConnected());
             EXPECT_FALSE(t.padHeld(PadButton::East));
             EXPECT_TRUE(t.h.logged("gamepad connected: Virtual Controller"));
         }},
        {"gamepad re-added after an unplug mid-press",
         [](DevicesTest& t) {
             t.plugPad();
             t.padButton(SDL_CONTROLLER_BUTTON_X, true);
             t.unplugPad();
             t.plugPad();
         },
         [](DevicesTest& t) {
             EXPECT_TRUE(t.h.engine->input().gamepadConnected());
             EXPECT_FALSE(t.padHeld(PadButton::West)) << "the old press does not come back with the pad";
             t.padButton(SDL_CONTROLLER_BUTTON_Y, true);
             EXPECT_TRUE(t.padHeld(PadButton::North)) << "the pad plugged back in works";
             t.padButton(SDL_CONTROLLER_BUTTON_Y, false);
         }},
        {"window minimised and restored",
         [](DevicesTest& t) {
             t.keyEvent(SDL_SCANCODE_W, true);
             t.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
             for (int i = 0; i < 5; ++i) t.frame();
             t.windowEvent(SDL_WINDOWEVENT_RESTORED);
             t.keyEvent(SDL_SCANCODE_W, false);
         },
         [](DevicesTest& t) {
             EXPECT_FALSE(t.h.engine->input().key(Key::W));
             EXPECT_GE(WindowState::backgroundedCount(), 1);
         }},
        {"focus lost with keys held",
         [](DevicesTest& t) {
             t.keyEvent(SDL_SCANCODE_A, true);
             t.keyEvent(SDL_SCANCODE_SPACE, true);
             ASSERT_TRUE(t.h.engine->input().key(Key::A));
             t.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         },
         [](DevicesTest& t) {
             EXPECT_FALSE(t.h.engine->input().key(Key::A)) << "a key held as focus went is let go";
             EXPECT_FALSE(t.h.engine->input().key(Key::Space));
             t.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
             t.keyEvent(SDL_SCANCODE_A, true);
             EXPECT_TRUE(t.h.engine->input().key(Key::A)) << "keys work again once focus is back";
             t.keyEvent(SDL_SCANCODE_A, false);
         }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const long before = h.engine->time().frameCount();
        c.play(*this);
        c.check(*this);
        if (pad >= 0) unplugPad();
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_GT(h.engine->time().frameCount(), before) << "the game kept running";
    }

    // Without a sound device at start the game plays on silently and keeps asking for one
    // (every few seconds; a device lost in play takes the same path: closed, one line, retried).
    // In the same window: SDL started a second time in one process may fall back to no display.
    AlAudio audio;
    const bool present = audio.open();
    AudioSystem::setBackend(&audio);
    GameObject* o = h.engine->create("Source");
    auto* src = o->addComponent<AudioSource>();
    auto clip = std::make_unique<AudioClip>("hum", 0.5f, 8000, std::vector<float>(4000, 0.1f));
    src->clip = clip.get();
    src->loop = true;
    src->play();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(audio.isOpen(), present);
    if (!present) {
        EXPECT_TRUE(h.logged("no audio device: playing silently"));
    }
    AudioSystem::setBackend(nullptr);
}

}  // namespace
}  // namespace dusk::desktop
