// The action vocabulary: every use tests exactly the inputs and modes it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputActions.h"
#include "input/PointerModes.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// One physical input, as a test feeds it.
struct Feed {
    // A default Feed has kind None, and set() then does nothing, so an unfilled Feed cannot touch
    // the input state by accident.
    enum Kind { None, KeyIn, VirtualIn, PadIn } kind = None;
    // Holds the value of whichever enum kind selects, so the same number can stand for a key, a
    // virtual button or a pad button. Compare it only together with kind.
    int code = 0;
    // Records one change, down or up, and does not start a frame. The caller has to run
    // beginFrame() before a use can be tested against it.
    void set(InputState& in, bool down) const {
        switch (kind) {
            case KeyIn:
                in.setKey(static_cast<Key>(code), down);
                break;
            case VirtualIn:
                in.setVirtualButton(static_cast<VirtualButton>(code), down);
                break;
            case PadIn:
                in.setPadButton(static_cast<PadButton>(code), down);
                break;
            case None:
                break;
        }
    }
};
Feed k(Key key) { return {Feed::KeyIn, static_cast<int>(key)}; }
Feed vb(VirtualButton b) { return {Feed::VirtualIn, static_cast<int>(b)}; }
Feed pad(PadButton b) { return {Feed::PadIn, static_cast<int>(b)}; }

// Each mode stands for one pattern over the four frames that phases() plays. expected() spells
// those patterns out, so a new mode needs a case there too.
enum Mode { H, P, R };  // held, pressed this frame, released this frame
struct Half {
    Feed feed;
    Mode mode;
};
struct UseCase {
    const char* name;
    // A reference, so a row reads the very object the game uses and not a copy. That object has to
    // outlive the table, which lives until the program exits.
    const ActionUse& use;
    Action action;
    // Alternatives, not a chord: each entry is fed alone and has to fire the use by itself. For
    // recyclerClose, F alone is enough and so is Escape alone.
    std::vector<Half> keyboard;
    std::vector<Half> gamepad;  // empty: keyboard only
};

const std::vector<UseCase>& cases() {
    // Built on the first call and shared by the tests that walk it. A row added here is checked
    // both for the inputs it names and against the ones it doesn't.
    static const std::vector<UseCase> c = {
        {"sprint", uses::sprint, Action::Run, {{k(Key::LeftShift), P}}, {{pad(PadButton::East), H}}},
        {"hotbarPage",
         uses::hotbarPage,
         Action::Hotbar,
         {{vb(VirtualButton::Hotbar), P}},
         {{pad(PadButton::Select), P}}},
        {"pauseToggle",
         uses::pauseToggle,
         Action::Pause,
         {{vb(VirtualButton::Start), P}},
         {{pad(PadButton::Start), P}}},
        {"lanternToggle", uses::lanternToggle, Action::Lantern, {{k(Key::R), R}}, {{pad(PadButton::North), R}}},
        {"gateUnlock", uses::gateUnlock, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), H}}},
        {"hideHud", uses::hideHud, Action::HideHud, {{k(Key::P), P}}, {}},
        {"plantSeed", uses::plantSeed, Action::Plant, {{k(Key::F), P}}, {{pad(PadButton::West), H}}},
        {"plantSeedHeld",
         uses::plantSeedHeld,
         Action::Plant,
         {{vb(VirtualButton::Plant), H}},
         {{pad(PadButton::West), H}}},
        {"waterCrop", uses::waterCrop, Action::Water, {{k(Key::Space), P}}, {{pad(PadButton::South), H}}},
        {"waterCropHeld", uses::waterCropHeld, Action::Water, {{k(Key::Space), H}}, {{pad(PadButton::South), H}}},
        {"refillWater", uses::refillWater, Action::Interact, {{k(Key::F), H}}, {{pad(PadButton::South), H}}},
        {"firstSeedPickup", uses::firstSeedPickup, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), H}}},
        {"stickPickup", uses::stickPickup, Action::Interact, {{k(Key::F), H}}, {{pad(PadButton::South), H}}},
        {"itemCollect", uses::itemCollect, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), H}}},
        {"recyclerOpen", uses::recyclerOpen, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), P}}},
        {"recyclerClose",
         uses::recyclerClose,
         Action::Close,
         {{k(Key::F), P}, {k(Key::Escape), P}},
         {{pad(PadButton::East), P}}},
        {"shopOpen", uses::shopOpen, Action::Interact, {{k(Key::F), H}}, {{pad(PadButton::South), P}}},
        {"shopClose",
         uses::shopClose,
         Action::Close,
         {{k(Key::F), H}, {vb(VirtualButton::Start), P}},
         {{pad(PadButton::East), H}}},
        {"balloonHandOver", uses::balloonHandOver, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), H}}},
        {"fishingInteract", uses::fishingInteract, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), H}}},
        {"tutorialSkip",
         uses::tutorialSkip,
         Action::Pause,
         {{vb(VirtualButton::Start), P}},
         {{pad(PadButton::Start), P}}},
        {"wakeUpInteract", uses::wakeUpInteract, Action::Interact, {{k(Key::F), H}}, {{pad(PadButton::South), H}}},
        {"noteTake", uses::noteTake, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), P}}},
        {"engineRepair", uses::engineRepair, Action::Interact, {{k(Key::F), H}}, {{pad(PadButton::South), H}}},
        {"engineRepairCancel",
         uses::engineRepairCancel,
         Action::Interact,
         {{k(Key::F), R}},
         {{pad(PadButton::South), R}}},
        {"engineNoMotor", uses::engineNoMotor, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), H}}},
        {"wardrobeOpen", uses::wardrobeOpen, Action::Interact, {{k(Key::F), P}}, {{pad(PadButton::South), P}}},
        {"wardrobeClose", uses::wardrobeClose, Action::Close, {{k(Key::Escape), P}}, {{pad(PadButton::East), P}}},
        {"wardrobeCloseKey", uses::wardrobeCloseKey, Action::Close, {{k(Key::F), P}}, {}},
        {"deleteSaveHold", uses::deleteSaveHold, Action::DeleteSave, {{k(Key::Backspace), H}}, {}},
        {"deleteSaveRestart", uses::deleteSaveRestart, Action::DeleteSave, {{k(Key::Backspace), R}}, {}},
    };
    return c;
}

// Frames of a press: the down frame, a frame held, the up frame, a frame after.
std::vector<bool> phases(const ActionUse& use, const Feed& feed) {
    // A fresh state for each call, so no held key or press left over from an earlier input can
    // leak into the result.
    InputState in;
    // Has to come before the feed, since a pad button set with no gamepad connected never arrives
    // and each pad row would read false.
    in.setGamepadConnected(true);
    std::vector<bool> seen;
    // Four frames separate the three modes. Two frames down tell held from pressed, and the frame
    // after the up frame shows that a release lasts one frame only.
    for (int frame = 0; frame < 4; ++frame) {
        // The change goes in before beginFrame(), which makes it part of the frame about to be
        // tested. Feeding it afterwards would shift the whole pattern by one frame.
        if (frame == 0) feed.set(in, true);
        if (frame == 2) feed.set(in, false);
        in.beginFrame();
        seen.push_back(use.test(in));
    }
    return seen;
}

// Gives the answers phases() must return for a mode. For lanternToggle, whose R key is tested on
// release, that is false, false, true, false: only the up frame counts.
std::vector<bool> expected(Mode m) {
    switch (m) {
        case H:
            return {true, true, false, false};
        case P:
            return {true, false, false, false};
        case R:
            return {false, false, true, false};
    }
    // Reached only with a value outside Mode. The empty vector can't equal the four entries from
    // phases(), so such a row fails instead of passing unnoticed.
    return {};
}

TEST(InputActions, EveryUseTestsItsInputsInItsModes) {
    for (const UseCase& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.use.action, c.action);
        for (const Half& h : c.keyboard) EXPECT_EQ(phases(c.use, h.feed), expected(h.mode));
        for (const Half& h : c.gamepad) EXPECT_EQ(phases(c.use, h.feed), expected(h.mode));
        // The loop over the pad half runs zero times when a row lists none, so it can't notice a
        // use that does have one. This line catches that, for example if hideHud gained a pad
        // button.
        EXPECT_EQ(c.gamepad.empty(), c.use.gamepad.empty());
    }
}

TEST(InputActions, UsesIgnoreInputsTheyDoNotName) {
    // Every key and pad button this game binds, held and pressed at once in one frame.
    const std::vector<Feed> all = {k(Key::F),
                                   k(Key::Space),
                                   k(Key::LeftShift),
                                   k(Key::R),
                                   k(Key::Escape),
                                   k(Key::P),
                                   k(Key::Backspace),
                                   pad(PadButton::South),
                                   pad(PadButton::East),
                                   pad(PadButton::West),
                                   pad(PadButton::North),
                                   pad(PadButton::Start),
                                   pad(PadButton::Select)};
    // The reverse of the test above: it pairs each use with each input in the list and expects
    // silence wherever the row doesn't name that input.
    for (const UseCase& c : cases()) {
        SCOPED_TRACE(c.name);
        for (const Feed& f : all) {
            bool named = false;
            // Kind and code must both match, because codes from different enums can be equal
            // numbers without being the same input.
            for (const Half& h : c.keyboard) named |= h.feed.kind == f.kind && h.feed.code == f.code;
            for (const Half& h : c.gamepad) named |= h.feed.kind == f.kind && h.feed.code == f.code;
            // F and Escape also feed virtual buttons ("Plant", "Start"), which some uses name.
            if (f.kind == Feed::KeyIn && f.code == static_cast<int>(Key::F))
                for (const Half& h : c.keyboard)
                    named |= h.feed.kind == Feed::VirtualIn && h.feed.code == static_cast<int>(VirtualButton::Plant);
            // pauseToggle, for example, names only the virtual Start button, yet a real Escape
            // press fires it. Without this step the test would demand silence from an input that
            // rightly works.
            if (f.kind == Feed::KeyIn && f.code == static_cast<int>(Key::Escape))
                for (const Half& h : c.keyboard)
                    named |= h.feed.kind == Feed::VirtualIn && h.feed.code == static_cast<int>(VirtualButton::Start);
            // Named inputs have their exact pattern checked in the test above, so only the others
            // go on to the check for silence.
            if (named) continue;
            const auto seen = phases(c.use, f);
            // All four frames must be false, so a use that reacts to the release of a foreign
            // input is caught as well as one that reacts to the press.
            EXPECT_EQ(seen, std::vector<bool>(4, false)) << "input " << f.kind << ":" << f.code;
        }
    }
}

TEST(InputActions, GamepadHalfIsFalseWithoutAGamepad) {
    InputState in;
    in.setPadButton(PadButton::East, true);  // no pad: never arrives
    in.beginFrame();
    EXPECT_FALSE(uses::sprint.test(in));
    EXPECT_FALSE(uses::sprint.gamepadPart(in));
    // With still no gamepad, the keyboard half has to work by itself. Sprint's key is tested as
    // pressed, so exactly one beginFrame() may run between this line and the checks.
    in.setKey(Key::LeftShift, true);
    in.beginFrame();
    EXPECT_TRUE(uses::sprint.keyboardPart(in));
    EXPECT_TRUE(uses::sprint.test(in));
}

TEST(InputActions, AGamepadConnectedDuringPlayCountsFromTheNextPoll) {
    test::Harness h(0.1);
    bool seenBefore = false, seenAfter = false;
    // Set directly on the engine's input, while the next two lines go through the harness's own
    // input script.
    h.engine->input().setPadButton(PadButton::East, true);  // before the pad exists: lost
    h.input.gamepad(0.45, true);
    h.input.holdPad(0.55, PadButton::East, 0.3);
    for (int i = 0; i < 10; ++i) {
        h.frames(1);
        // Called without a state, so it reads the input of the running engine, which the harness
        // advances one frame at a time.
        const bool on = uses::sprint.test();
        // The connect time splits the run. The flags gather results with OR, so one true frame
        // before it fails the test and one true frame after it is enough.
        if (h.now() < 0.45)
            seenBefore |= on;
        else
            seenAfter |= on;
    }
    EXPECT_FALSE(seenBefore);
    EXPECT_TRUE(seenAfter);
}

TEST(InputActions, EscapeIsTheKeyboardStart) {
    InputState in;
    // Only the physical key is set. The three uses below name the virtual Start button, so they
    // fire only if Escape is mapped to it.
    in.setKey(Key::Escape, true);
    in.beginFrame();
    EXPECT_TRUE(uses::pauseToggle.test(in));
    EXPECT_TRUE(uses::tutorialSkip.test(in));
    EXPECT_TRUE(uses::shopClose.test(in));
}

TEST(InputActions, MoveAddsStickAndAxesAndClampsToOne) {
    struct Case {
        const char* name;
        bool pad;
        Vec2 stick;
        Vec2 touch;
        Vec3 want;
    };
    // About 0.707. The input (1, 1) has length 1.414, and scaling it back to length 1 leaves this
    // much on each axis.
    const float d = 1 / std::sqrt(2.0f);
    const Case table[] = {
        {"nothing", true, {0, 0}, {0, 0}, {0, 0, 0}},
        {"stick only", true, {0.5f, -0.25f}, {0, 0}, {0.5f, 0, -0.25f}},
        {"axes only", false, {0, 0}, {1, 0}, {1, 0, 0}},
        {"diagonal clamped", false, {0, 0}, {1, 1}, {d, 0, d}},
        {"stick plus axes clamped", true, {1, 0}, {1, 0}, {1, 0, 0}},
        {"opposite cancel", true, {-1, 0}, {1, 0}, {0, 0, 0}},
        {"partial sum", true, {0.3f, 0}, {0, 0.4f}, {0.3f, 0, 0.4f}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        InputState in;
        in.setGamepadConnected(c.pad);
        // Stick 0 moves and stick 1 looks. The stick's y ends up in the z of the result, so (0.5,
        // -0.25) becomes (0.5, 0, -0.25).
        in.setStick(0, c.stick);
        in.setTouchAxes(c.touch);
        in.beginFrame();
        const Vec3 v = moveInput(in);
        EXPECT_NEAR(v.x, c.want.x, 1e-5);
        EXPECT_EQ(v.y, 0);
        EXPECT_NEAR(v.z, c.want.z, 1e-5);
        // The clamp only shortens. The partial sum (0.3, 0.4) has length 0.5 and must come through
        // unscaled. The small margin allows for float rounding.
        EXPECT_LE(v.length(), 1.0f + 1e-5f);
    }
}

TEST(InputActions, MoveFromKeysGoesThroughTheRawAxes) {
    InputState in;
    in.setKey(Key::A, true);
    in.setKey(Key::W, true);
    in.beginFrame();
    const Vec3 v = moveInput(in);
    // A pulls x negative and W pushes z positive. Together they would be longer than 1, so the
    // length check below shows that keys are clamped too.
    EXPECT_LT(v.x, 0);
    EXPECT_GT(v.z, 0);
    EXPECT_NEAR(v.length(), 1.0f, 1e-5);
}

TEST(InputActions, LookNeedsScrollOrStickBeyondTheDeadZone) {
    struct Case {
        bool pad;
        float scroll, stick;
        bool active;
    };
    // The dead zone includes its edge: 0.1 in either direction is inactive and 0.11 is active.
    // Scroll has no such zone in these rows and counts in both directions.
    const Case table[] = {
        {true, 0, 0, false},     {true, 0, 0.1f, false}, {true, 0, -0.1f, false}, {true, 0, 0.11f, true},
        {true, 0, -0.5f, true},  {false, 1, 0, true},    {false, -0.5f, 0, true}, {false, 0, 0, false},
        {false, 0, 0.9f, false},  // the stick of a pad that is not there
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.pad << " " << c.scroll << " " << c.stick);
        InputState in;
        in.setGamepadConnected(c.pad);
        in.setStick(1, {0, c.stick});
        in.addScroll({0, c.scroll});
        in.beginFrame();
        EXPECT_EQ(lookActive(in), c.active);
        EXPECT_EQ(lookScroll(in), c.scroll);
        // A marker no row uses as a stick value. Without a pad lookStick() must return false and
        // leave the variable alone, so 42 has to survive.
        float v = 42;
        EXPECT_EQ(lookStick(in, v), c.pad);
        EXPECT_EQ(v, c.pad ? c.stick : 42);
    }
}

TEST(InputActions, ActionNames) {
    EXPECT_STREQ(actionName(Action::Move), "Move");
    EXPECT_STREQ(actionName(Action::DeleteSave), "DeleteSave");
    EXPECT_STREQ(actionName(Action::Look), "Look");
    // A value with no name yields "?" and not a null pointer, so callers can print the result
    // directly.
    EXPECT_STREQ(actionName(static_cast<Action>(200)), "?");
}

TEST(PointerModes, GameStartConfinesAndHides_PanelsShowAndHide) {
    InputState in;
    EXPECT_EQ(in.pointerLock, PointerLock::None);
    pointerForGameStart(in);
    EXPECT_EQ(in.pointerLock, PointerLock::Confined);
    EXPECT_FALSE(in.pointerVisible);
    // Visibility and lock are separate settings. Showing the pointer for a panel must keep it
    // confined, which is why the lock is checked again afterwards.
    showPointer(in);
    EXPECT_TRUE(in.pointerVisible);
    EXPECT_EQ(in.pointerLock, PointerLock::Confined);  // visibility alone
    hidePointer(in);
    EXPECT_FALSE(in.pointerVisible);
}

}  // namespace
}  // namespace dusk
