// Keyboard, gamepad and touch-layer mappings: pure tables and geometry, no display.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/InputFeed.h"
#include "platform/desktop/KeyMap.h"
#include "platform/desktop/TouchControls.h"
#include "support/Harness.h"

namespace dusk::desktop {
namespace {

// The mapping is many-to-one: Return and the keypad's Enter both give Key::Enter, while the two
// Shift keys stay apart as LeftShift and RightShift. A change that merges or splits either pair
// fails here.
TEST(KeyMap, GameKeysByScancode) {
    const struct {
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_R, Key::R},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_P, Key::P},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
    };
    // The scancode is printed as a number on failure, since the rows carry no name to tell which
    // one broke.
    for (const auto& c : cases) EXPECT_EQ(keyFromScancode(c.code), c.key) << static_cast<int>(c.code);
}

// Keys without a game meaning must come back as Key::Unknown rather than as some neighbouring key.
// The keypad's 5 is in the list, so it must not pass for the 5 of the number row.
TEST(KeyMap, KeysTheGameDoesNotReadAreUnknown) {
    for (SDL_Scancode code : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_F13, SDL_SCANCODE_KP_5,
                              SDL_SCANCODE_MUTE, SDL_SCANCODE_LGUI})
        EXPECT_EQ(keyFromScancode(code), Key::Unknown) << code;
}

TEST(KeyMap, EveryLetterMapsToItsOwnKey) {
    for (int i = 0; i < 26; ++i) {
        // Stepping from SDL_SCANCODE_A works because SDL numbers its letter scancodes
        // consecutively from A to Z: i = 22 gives SDL_SCANCODE_W, whose key must be named "W".
        const Key k = keyFromScancode(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
        EXPECT_EQ(std::string(keyName(k)), std::string(1, static_cast<char>('A' + i)));
    }
}

// SDL names face buttons by the Xbox letters, the game by where they sit, so A is South and Y is
// North whatever is printed on the pad.
TEST(PadMap, FaceButtonsByPosition) {
    const struct {
        SDL_GameControllerButton sdl;
        PadButton pad;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::South},
        {SDL_CONTROLLER_BUTTON_B, PadButton::East},
        {SDL_CONTROLLER_BUTTON_X, PadButton::West},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Select},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    };
    for (const auto& c : cases) {
        // Starts false so that the check below passes only if the call itself reports success.
        bool ok = false;
        EXPECT_EQ(padButtonFromSdl(c.sdl, &ok), c.pad) << c.sdl;
        EXPECT_TRUE(ok);
    }
    // Starts true for the opposite reason: a button with no counterpart in the game has to clear
    // the flag, because the returned PadButton alone can't say that nothing matched.
    bool ok = true;
    padButtonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE, &ok);
    EXPECT_FALSE(ok);
    padButtonFromSdl(SDL_CONTROLLER_BUTTON_INVALID, &ok);
    EXPECT_FALSE(ok);
}

TEST(PadMap, SticksHaveADeadZoneAndPointUp) {
    // The dead zone is measured on the length of the pair, not on each axis. 4000 on both axes is
    // about 5657 long, or 0.17 of full travel, and reads zero; 5000 on both is about 7071, or
    // 0.22, and gets through although each axis alone is only at 0.15.
    EXPECT_EQ(stickFromRaw(0, 0), Vec2{});
    EXPECT_EQ(stickFromRaw(4000, -4000), Vec2{});  // inside the radial dead zone
    EXPECT_NE(stickFromRaw(5000, -5000), Vec2{});  // the diagonal reaches past it sooner
    // Full deflection reads 1; SDL's y grows downwards, the game's upwards.
    EXPECT_NEAR(stickFromRaw(32767, 0).x, 1.0f, 1e-4f);
    // The negative end of SDL's range is one step longer than the positive end (-32768 against
    // 32767), so both ends are checked, with a tolerance wide enough for that one step.
    EXPECT_NEAR(stickFromRaw(0, -32768).y, 1.0f, 1e-4f);
    EXPECT_NEAR(stickFromRaw(0, 32767).y, -1.0f, 1e-4f);
    EXPECT_NEAR(stickFromRaw(-32768, 0).x, -1.0f, 1e-4f);
    // Just past the dead zone reads small, not 0.2: the live range is rescaled.
    const Vec2 justPast = stickFromRaw(static_cast<int>(32767 * 0.25f), 0);
    // The raw value is 8191, a quarter of full travel. Subtracting the dead zone and stretching
    // the rest back to 0..1 leaves under 0.1, so a slow push starts gently instead of jumping to
    // 0.25.
    EXPECT_GT(justPast.x, 0.0f);
    EXPECT_LT(justPast.x, 0.1f);
    // Diagonals never exceed length 1.
    EXPECT_LE(stickFromRaw(32767, 32767).length(), 1.0f + 1e-4f);
}

// Starts each test with a visible touch layer in a 1280x720 window. Positions and sizes are looked
// up in placed() at the time of the call, so tests keep working when the layout moves and follow a
// later setWindowSize.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        touch.setWindowSize(1280, 720);
        touch.setVisible(true);
    }
    // A control that isn't placed gives the zero vector, which is the window's corner; a touch
    // aimed there would then miss, and the test would fail at its pointerDown.
    Vec2 center(TouchControls::Control c) const {
        for (const auto& p : touch.placed())
            if (p.control == c) return p.center;
        return {};
    }
    float radius(TouchControls::Control c) const {
        for (const auto& p : touch.placed())
            if (p.control == c) return p.radius;
        return 0;
    }
    TouchControls touch;
};

TEST_F(TouchTest, LayoutFitsAndNoTwoControlsOverlapAtAnySize) {
    // The first element is written out as std::pair so that the list's type can be deduced; the
    // bare braces after it convert to that type. The last size is upright, where width is the
    // tight side.
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {800, 600}, {2400, 1080}, {720, 1280}}) {
        touch.setWindowSize(w, h);
        const auto placed = touch.placed();
        // An assert rather than an expect: with a control left out, the fit and overlap checks
        // below would pass without having looked at it.
        ASSERT_EQ(placed.size(), TouchControls::kControls);
        for (size_t i = 0; i < placed.size(); ++i) {
            const auto& a = placed[i];
            EXPECT_GE(a.center.x - a.radius, 0) << w << "x" << h << " " << a.label;
            EXPECT_LE(a.center.x + a.radius, w) << w << "x" << h << " " << a.label;
            EXPECT_GE(a.center.y - a.radius, 0) << w << "x" << h << " " << a.label;
            EXPECT_LE(a.center.y + a.radius, h) << w << "x" << h << " " << a.label;
            // Starting at i + 1 compares each pair once and never a control with itself. The
            // comparison is strict, so two circles that just touch also fail.
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const auto& b = placed[j];
                EXPECT_GT((a.center - b.center).length(), a.radius + b.radius) << a.label << " / " << b.label;
            }
        }
    }
}

// A button stands for either a key or a virtual button. The other lookup comes back empty, and for
// the stick both do, as it feeds the axes instead.
TEST_F(TouchTest, ButtonsStandForTheirKeysAndVirtualButtons) {
    using C = TouchControls::Control;
    EXPECT_EQ(TouchControls::keyOf(C::Interact), Key::F);
    EXPECT_EQ(TouchControls::keyOf(C::Water), Key::Space);
    EXPECT_EQ(TouchControls::keyOf(C::Run), Key::LeftShift);
    EXPECT_EQ(TouchControls::keyOf(C::Lantern), Key::R);
    EXPECT_EQ(TouchControls::virtualOf(C::Pause), VirtualButton::Start);
    EXPECT_EQ(TouchControls::virtualOf(C::Hotbar), VirtualButton::Hotbar);
    EXPECT_EQ(TouchControls::virtualOf(C::Plant), VirtualButton::Plant);
    EXPECT_FALSE(TouchControls::keyOf(C::Stick));
    EXPECT_FALSE(TouchControls::virtualOf(C::Stick));
    for (C c : {C::Interact, C::Water, C::Run, C::Lantern}) EXPECT_FALSE(TouchControls::virtualOf(c));
}

TEST_F(TouchTest, HiddenControlsIgnoreTouches) {
    touch.setVisible(false);
    EXPECT_FALSE(touch.pointerDown(1, center(TouchControls::Control::Interact)));
    EXPECT_FALSE(touch.held(TouchControls::Control::Interact));
}

// The component is never handed this TouchControls, yet it changes what visible() returns, so the
// hiding is state shared outside the object. It overrides the setVisible(true) from SetUp without
// erasing it, which is why the controls return with no further call.
TEST_F(TouchTest, AMenuSceneHidesTheControlsWhileItIsActive) {
    test::Harness h;
    GameObject* menu = h.engine->create("Main Camera");
    menu->addComponent<TouchControlsHidden>();
    h.engine->activateNow(menu);
    EXPECT_FALSE(touch.visible());
    EXPECT_FALSE(touch.pointerDown(1, center(TouchControls::Control::Interact))) << "the tap goes to the menu";
    h.engine->destroy(menu);
    // The controls are checked only after a frame has run, which gives the destroyed object time
    // to go away.
    h.frames(1);
    EXPECT_TRUE(touch.visible()) << "the game scene shows them again";
    EXPECT_TRUE(touch.pointerDown(1, center(TouchControls::Control::Interact)));
}

TEST_F(TouchTest, ATapOnAButtonHoldsItUntilLifted) {
    using C = TouchControls::Control;
    // The pointer id ties the later move and lift to the control taken here; pointerDown returns
    // true when the layer has claimed the touch.
    EXPECT_TRUE(touch.pointerDown(7, center(C::Water)));
    EXPECT_TRUE(touch.held(C::Water));
    EXPECT_FALSE(touch.held(C::Interact));
    touch.pointerMove(7, center(C::Water) + Vec2{radius(C::Water) * 0.5f, 0});  // a wobble keeps it
    EXPECT_TRUE(touch.held(C::Water));
    touch.pointerUp(7);
    EXPECT_FALSE(touch.held(C::Water));
}

// The window feeds the touch layer after each touch event, so a tap lifted
// before the frame reads it still counts as one press of its key or button.
TEST_F(TouchTest, ATapLiftedWithinOneFrameIsOnePress) {
    using C = TouchControls::Control;
    for (C c : {C::Interact, C::Hotbar}) {
        // Input and feed are new for each control so that no edge carries over, while the touch
        // layer is shared, so the finger has to be lifted before the next round. Interact covers
        // the path through a key, Hotbar the one through a virtual button.
        InputState input;
        InputFeed feed;
        ASSERT_TRUE(touch.pointerDown(4, center(c)));
        // This call is what records the press. With only the call after pointerUp, the feed would
        // find the finger already gone and the tap would be lost.
        feed.touch(touch, input);
        touch.pointerUp(4);
        feed.touch(touch, input);
        input.beginFrame();
        if (c == C::Interact) {
            EXPECT_TRUE(input.keyDown(Key::F));
        } else {
            EXPECT_TRUE(input.buttonDown(VirtualButton::Hotbar));
        }
        input.beginFrame();
        EXPECT_FALSE(input.keyDown(Key::F));
        EXPECT_FALSE(input.buttonDown(VirtualButton::Hotbar)) << "one press, not two";
        EXPECT_FALSE(input.button(VirtualButton::Hotbar));
    }
}

TEST_F(TouchTest, AFingerSlidingWellOffAButtonLetsGo) {
    using C = TouchControls::Control;
    ASSERT_TRUE(touch.pointerDown(3, center(C::Run)));
    // Three radii from the centre is well outside the button, while the half-radius wobble in the
    // tap test stays inside. Letting go on a slide is for buttons only; the stick keeps its
    // finger.
    touch.pointerMove(3, center(C::Run) + Vec2{0, radius(C::Run) * 3});
    EXPECT_FALSE(touch.held(C::Run));
}

TEST_F(TouchTest, TouchesAwayFromTheControlsAreLeftToTheGame) {
    // At 1280x720 no control covers this point. Both the false result and owns() tell the caller
    // that the touch is free for the game to use.
    EXPECT_FALSE(touch.pointerDown(1, {640, 300}));
    EXPECT_FALSE(touch.owns(1));
}

TEST_F(TouchTest, StickSteersByDirectionWithLengthAtMostOne) {
    const Vec2 c = center(TouchControls::Control::Stick);
    const float r = radius(TouchControls::Control::Stick);
    ASSERT_TRUE(touch.pointerDown(1, c));
    EXPECT_EQ(touch.axes(), Vec2{});  // a resting thumb does not drift
    const struct {
        Vec2 offset;
        Vec2 expected;
    } cases[] = {
        {{r, 0}, {1, 0}}, {{-r, 0}, {-1, 0}}, {{0, -r}, {0, 1}}, {{0, r}, {0, -1}}, {{r * 0.5f, 0}, {0.5f, 0}},
    };
    for (const auto& k : cases) {
        touch.pointerMove(1, c + k.offset);
        EXPECT_NEAR(touch.axes().x, k.expected.x, 1e-4f);
        EXPECT_NEAR(touch.axes().y, k.expected.y, 1e-4f);
    }
    // The offset is about 4.2 radii long and must be cut to length 1 as a whole. Clamping each
    // axis separately would give a length of 1.41.
    touch.pointerMove(1, c + Vec2{r * 3, r * 3});
    EXPECT_NEAR(touch.axes().length(), 1.0f, 1e-4f);
}

TEST_F(TouchTest, AFingerThatSlidesOffTheStickKeepsSteering) {
    const Vec2 c = center(TouchControls::Control::Stick);
    ASSERT_TRUE(touch.pointerDown(1, c));
    touch.pointerMove(1, {c.x + 600, c.y});  // far across the screen
    EXPECT_TRUE(touch.held(TouchControls::Control::Stick));
    EXPECT_NEAR(touch.axes().x, 1.0f, 1e-4f);
    touch.pointerUp(1);
    EXPECT_EQ(touch.axes(), Vec2{});
}

TEST_F(TouchTest, StickAndButtonsWorkWithTwoThumbsAndTheMouse) {
    using C = TouchControls::Control;
    const Vec2 c = center(C::Stick);
    // The finger lands on the ring's top edge and steers up at once, with no move needed. The
    // mouse is one more pointer with its own id, so it can hold a button alongside the thumb.
    ASSERT_TRUE(touch.pointerDown(10, c + Vec2{0, -radius(C::Stick)}));
    ASSERT_TRUE(touch.pointerDown(TouchControls::kMouse, center(C::Interact)));
    EXPECT_TRUE(touch.held(C::Interact));
    EXPECT_GT(touch.axes().y, 0.9f);
    // A second finger on a held control is not taken.
    EXPECT_FALSE(touch.pointerDown(11, center(C::Interact)));
    // Finger 11 was refused, so lifting it must not release Interact, which still belongs to the
    // mouse pointer.
    touch.pointerUp(11);
    EXPECT_TRUE(touch.held(C::Interact));
    touch.releaseAll();
    EXPECT_FALSE(touch.held(C::Interact));
    EXPECT_FALSE(touch.held(C::Stick));
}

TEST_F(TouchTest, KnobFollowsTheStickInsideTheRing) {
    const Vec2 c = center(TouchControls::Control::Stick);
    EXPECT_EQ(touch.stickKnob(), c);
    ASSERT_TRUE(touch.pointerDown(1, c));
    // The push goes far past the ring, and the drawn knob has to stop short of the edge: its
    // distance from the centre stays below the radius.
    touch.pointerMove(1, c + Vec2{1000, 0});
    const Vec2 k = touch.stickKnob();
    EXPECT_GT(k.x, c.x);
    EXPECT_LT(k.x - c.x, radius(TouchControls::Control::Stick));
    EXPECT_NEAR(k.y, c.y, 1e-3f);
}

}  // namespace
}  // namespace dusk::desktop

namespace dusk::desktop {
namespace {

// Wires a touch layer, a feed and an input state together as the game would, so tests can check
// what reaches InputState rather than what the layer holds.
class FeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        touch.setWindowSize(1280, 720);
        touch.setVisible(true);
    }
    Vec2 at(TouchControls::Control c) const {
        for (const auto& p : touch.placed())
            if (p.control == c) return p.center;
        return {};
    }
    // The feed has to run before beginFrame, which turns what was fed into this frame's state and
    // its down and up edges. In the other order a touch would show up one frame late.
    void frame() {
        feed.touch(touch, input);
        input.beginFrame();
    }
    InputFeed feed;
    TouchControls touch;
    InputState input;
};

// The feed remembers who holds a key, keyboard or touch, and the key counts as held while either
// does. Only the first holder makes a keyDown and only the last one to let go makes a keyUp.
TEST_F(FeedTest, KeyboardAndTouchHoldTheSameKey) {
    using From = InputFeed::From;
    feed.key(Key::F, From::Keyboard, true, input);
    frame();
    EXPECT_TRUE(input.keyDown(Key::F));
    // The on-screen Interact button joins in: no second press.
    ASSERT_TRUE(touch.pointerDown(1, at(TouchControls::Control::Interact)));
    frame();
    EXPECT_TRUE(input.key(Key::F));
    EXPECT_FALSE(input.keyDown(Key::F));
    // The keyboard lets go while the finger still holds: still held.
    feed.key(Key::F, From::Keyboard, false, input);
    frame();
    EXPECT_TRUE(input.key(Key::F));
    EXPECT_FALSE(input.keyUp(Key::F));
    touch.pointerUp(1);
    frame();
    EXPECT_TRUE(input.keyUp(Key::F));
    EXPECT_FALSE(input.key(Key::F));
}

TEST_F(FeedTest, TouchButtonsFeedKeysVirtualButtonsAndTheAxes) {
    using C = TouchControls::Control;
    const struct {
        C control;
        Key key;
    } keys[] = {{C::Interact, Key::F}, {C::Water, Key::Space}, {C::Run, Key::LeftShift}, {C::Lantern, Key::R}};
    for (const auto& k : keys) {
        // Each tap spans two frames, one for the down edge and one for the up edge. Lifting the
        // finger before the next row lets the same pointer id be used again.
        ASSERT_TRUE(touch.pointerDown(5, at(k.control)));
        frame();
        EXPECT_TRUE(input.keyDown(k.key)) << keyName(k.key);
        touch.pointerUp(5);
        frame();
        EXPECT_TRUE(input.keyUp(k.key)) << keyName(k.key);
    }
    const struct {
        C control;
        VirtualButton button;
    } virtuals[] = {
        {C::Pause, VirtualButton::Start}, {C::Hotbar, VirtualButton::Hotbar}, {C::Plant, VirtualButton::Plant}};
    for (const auto& v : virtuals) {
        ASSERT_TRUE(touch.pointerDown(6, at(v.control)));
        frame();
        EXPECT_TRUE(input.buttonDown(v.button));
        touch.pointerUp(6);
        frame();
        EXPECT_TRUE(input.buttonUp(v.button));
    }
    ASSERT_TRUE(touch.pointerDown(7, at(C::Stick)));
    // 500 pixels to the left is far beyond the ring, so the axis reads exactly -1, and with no
    // vertical offset the other axis stays at 0.
    touch.pointerMove(7, at(C::Stick) + Vec2{-500, 0});
    frame();
    EXPECT_FLOAT_EQ(input.axisRaw(Axis::Horizontal), -1.0f);
    EXPECT_FLOAT_EQ(input.axisRaw(Axis::Vertical), 0.0f);
    touch.pointerUp(7);
    frame();
    EXPECT_FLOAT_EQ(input.axisRaw(Axis::Horizontal), 0.0f);
}

TEST_F(FeedTest, LosingFocusReleasesTheKeyboardButNotTheFingers) {
    using From = InputFeed::From;
    feed.key(Key::W, From::Keyboard, true, input);
    feed.key(Key::LeftShift, From::Keyboard, true, input);
    ASSERT_TRUE(touch.pointerDown(1, at(TouchControls::Control::Water)));
    frame();
    // Drops the keyboard's holds only. W and LeftShift go up on the next frame, while Space stays
    // down because the finger on Water is still there.
    feed.releaseKeyboard(input);
    frame();
    EXPECT_TRUE(input.keyUp(Key::W));
    EXPECT_TRUE(input.keyUp(Key::LeftShift));
    EXPECT_TRUE(input.key(Key::Space));
    EXPECT_FALSE(feed.held(Key::W, From::Keyboard));
    EXPECT_TRUE(feed.held(Key::Space, From::Touch));
}

TEST_F(FeedTest, UnknownKeysAreIgnored) {
    feed.key(Key::Unknown, InputFeed::From::Keyboard, true, input);
    frame();
    // The whole key range is scanned, since an Unknown let through could land in the slot of some
    // real key.
    for (size_t i = 0; i < InputState::kKeys; ++i) EXPECT_FALSE(input.key(static_cast<Key>(i))) << i;
}

}  // namespace
}  // namespace dusk::desktop

namespace dusk::desktop {
namespace {

// The player's layout moves, sizes and fades the on-screen controls; a touch
// button presses the key its action is bound to now.
TEST_F(FeedTest, TheControlsSitWhereThePlayersLayoutPutsThem) {
    using C = TouchControls::Control;
    TouchLayout layout;
    const Vec2 window{1280, 720};
    // Read before setLayout, because at() reports the present position and the old one is needed
    // further down.
    const Vec2 shipped = at(C::Interact);
    layout.moveTo(C::Interact, {1000, 400}, window);
    layout.setSize(C::Interact, 1.5f, window);
    layout.setOpacity(C::Interact, 0.4f);
    touch.setLayout(layout);
    EXPECT_EQ(at(C::Interact), (Vec2{1000, 400}));
    for (const auto& p : touch.placed())
        if (p.control == C::Interact) {
            // Size is a factor on the control's own radius: 62 * 1.5 = 93 pixels in this window.
            // Opacity is set per control, so the others must stay at 1.
            EXPECT_FLOAT_EQ(p.radius, 62 * 1.5f);
            EXPECT_FLOAT_EQ(p.opacity, 0.4f);
        } else {
            EXPECT_FLOAT_EQ(p.opacity, 1) << p.label;
        }
    EXPECT_FALSE(touch.pointerDown(1, shipped)) << "nothing is left where it was";
    EXPECT_TRUE(touch.pointerDown(2, {1000, 400}));
    EXPECT_TRUE(touch.held(C::Interact));
}

TEST_F(FeedTest, WhereTwoOverlapTheNearerCentreTakesTheFinger) {
    using C = TouchControls::Control;
    TouchLayout layout;
    const Vec2 window{1280, 720};
    // Water laid half over Interact: each keeps the finger on its own centre.
    layout.moveTo(C::Water, at(C::Interact) + Vec2{-60, 0}, window);
    // Water's centre is now 60 pixels from Interact's, inside Interact's radius of 62. Taking
    // whichever control is found first could give the wrong one; by distance, a touch on Water's
    // centre is 0 from Water and 60 from Interact.
    touch.setLayout(layout);
    ASSERT_TRUE(touch.pointerDown(1, at(C::Interact)));
    EXPECT_TRUE(touch.held(C::Interact));
    ASSERT_TRUE(touch.pointerDown(2, at(C::Water)));
    EXPECT_TRUE(touch.held(C::Water));
}

TEST_F(FeedTest, AButtonPressesTheKeyItsActionIsBoundTo) {
    using C = TouchControls::Control;
    // The first argument names the action by its default key, the second is the key it now uses.
    // The on-screen button still stands for F, and the feed looks up the binding before pressing.
    input.bindings.bind(Key::F, Key::E);
    ASSERT_TRUE(touch.pointerDown(1, at(C::Interact)));
    frame();
    EXPECT_TRUE(input.key(Key::E));
    EXPECT_FALSE(input.key(Key::F));
    // Rebound while held: the old key lets go, the new one is held.
    input.bindings.bind(Key::F, Key::G);
    // The finger hasn't moved, so this frame alone must notice the changed binding. If the feed
    // kept only the button's state and not the key it had pressed, E would stay held for good.
    frame();
    EXPECT_FALSE(input.key(Key::E));
    EXPECT_TRUE(input.key(Key::G));
    touch.pointerUp(1);
    frame();
    // The lift has to release G, the key held now, and not the one that was bound when the finger
    // went down.
    EXPECT_FALSE(input.key(Key::G));
}

}  // namespace
}  // namespace dusk::desktop
