// The keys page and the touch layout page of both options menus, through
// their own controls: keyboard focus, gamepad focus, clicks and drags. A
// choice is kept in the prefs store at once and a restart (a second rig on the
// same file) shows and uses it; prompts follow the keys.
#include <gtest/gtest.h>

#include "input/InputActions.h"
#include "menus/SettingsRig.h"
#include "menus/controlsRemap.h"
#include "menus/touchLayoutEditor.h"
#include "platform/input/TouchControlsHidden.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Where a page of each menu lives: "Canvas/Menus" or "Canvas/PauseMenu/Options".
std::string base(const MenuCase& m) {
    // m.page names the menu's first "more options" page, and its siblings Keys and Touch hang off
    // the same parent. Cutting at the last slash gives that parent:
    // "Canvas/PauseMenu/Options/More" becomes "Canvas/PauseMenu/Options". A path without a slash
    // would come back whole, since rfind then yields npos.
    const std::string page = m.page;
    return page.substr(0, page.rfind('/'));
}

// Goes the way a player does, through the More page and then its button, so the focus and the
// pause state are what the real menu leaves behind. A failing ASSERT here returns from this helper
// and not from the calling test, which is why the tests check the focus or the page again right
// after calling it.
void openPage(SettingsRig& rig, const MenuCase& m, const char* button) {
    openMorePage(rig, m);
    ASSERT_TRUE(UISystem::click(base(m) + "/More/" + button));
    rig.h.frames(2);
}

// Rows carry their caption in a child named Label. A missing child gives "(none)", so a wrong path
// fails as a readable text mismatch and not as a null dereference.
std::string label(SettingsRig& rig, const std::string& path) {
    Text* t = rig.find<Text>((path + "/Label").c_str());
    return t ? t->text : "(none)";
}

// Follows one rebinding from the focus to the store for both menus. The row object keeps the name
// of the shipped key (Key_F) while its label shows the key now standing for it, so paths stay
// valid after a change.
TEST(KeysPage, KeyboardFocusRebindsAKeyAndARestartKeepsIt) {
    for (const MenuCase& m : menus) {
        SCOPED_TRACE(m.scene);
        test::TempDir dir;
        const std::string keys = base(m) + "/Keys";
        {
            // The first rig lives in its own block, so it is gone before the same prefs file is
            // opened again below. The second rig can then know the choice from the file alone.
            SettingsRig rig(dir.path() / "prefs", m.scene);
            openMorePage(rig, m);
            for (int i = 0; i < 5; ++i) rig.key(Key::Down);  // shake .. captions, then the keys button
            ASSERT_EQ(rig.focused(), base(m) + "/More/Keys");
            rig.key(Key::Enter);
            ASSERT_TRUE(rig.shown(keys));
            EXPECT_FALSE(rig.shown(base(m) + "/More/Shake")) << "one page at a time";
            EXPECT_EQ(rig.focused(), keys + "/Key_W");
            EXPECT_EQ(label(rig, keys + "/Key_F"), "F") << "the shipped keys are shown";
            for (int i = 0; i < 4; ++i) rig.key(Key::Down);
            ASSERT_EQ(rig.focused(), keys + "/Key_F");
            // Enter on a row starts listening, and the next accepted key becomes the choice. The
            // Enter that opened the row must not be taken as that key, or listening would already
            // be over at the next check.
            rig.key(Key::Enter);
            auto* remap = rig.find<controlsRemap>("ScreenSettings");
            ASSERT_TRUE(remap->listening);
            EXPECT_EQ(label(rig, keys + "/Key_F"), "...");
            rig.key(Key::E);
            EXPECT_FALSE(remap->listening);
            EXPECT_EQ(label(rig, keys + "/Key_F"), "E");
            EXPECT_EQ(rig.find<Text>((keys + "/Message").c_str())->text, "INTERACT / PLANT: E");
            EXPECT_EQ(rig.focused(), keys + "/Key_F") << "the focus comes back to the row";
            // The lookup takes the shipped key and returns the one now standing for it: asking for
            // F gives E. Game code can go on asking for F whatever the player chose.
            EXPECT_EQ(rig.h.engine->input().bindings.key(Key::F), Key::E);
        }
        Prefs onDisk(dir.path() / "prefs");
        // An entry reads shipped=chosen and lists only what differs from the shipped keys. E was
        // free here, so one pair is enough; a swap writes two, as the gamepad test below shows.
        EXPECT_EQ(onDisk.getString("keyBindings"), "F=E") << "on disk at once";
        SettingsRig again(dir.path() / "prefs", m.scene);
        EXPECT_EQ(again.h.engine->input().bindings.key(Key::F), Key::E);
        EXPECT_EQ(label(again, keys + "/Key_F"), "E");
    }
}

// Choosing a button that another action holds must swap the two, since dropping the old holder's
// button would leave that action out of reach.
TEST(KeysPage, GamepadFocusSwapsAButtonInUseAndSaysSo) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "Game");
    const std::string keys = "Canvas/PauseMenu/Options/Keys";
    rig.h.input.gamepad(rig.h.now(), true);
    openPage(rig, menus[1], "Keys");
    ASSERT_EQ(rig.focused(), keys + "/Key_W");
    // The press is stamped 1 ms after the current time so that it falls into the coming frames.
    // Two frames then run, letting the menu react before the next check.
    auto pad = [&](PadButton b) {
        rig.h.input.pressPad(rig.h.now() + 0.001, b);
        rig.h.frames(2);
    };
    // Two steps right take the focus from the Key_W row to Pad_South, so the gamepad rows can be
    // reached without a pointer.
    pad(PadButton::DpadRight);
    pad(PadButton::DpadRight);
    ASSERT_EQ(rig.focused(), keys + "/Pad_South");
    pad(PadButton::South);
    ASSERT_TRUE(rig.find<controlsRemap>("ScreenSettings")->listening) << "South chooses; it is not taken as the key";
    pad(PadButton::West);
    // A reference to the live bindings, not a snapshot: the same b is read again after the reset
    // and must show the shipped buttons by then.
    const KeyBindings& b = rig.h.engine->input().bindings;
    EXPECT_EQ(b.pad(PadButton::South), PadButton::West);
    EXPECT_EQ(b.pad(PadButton::West), PadButton::South) << "the plant button takes South: nothing is lost";
    EXPECT_EQ(rig.find<Text>((keys + "/Message").c_str())->text,
              "INTERACT / WATER: WEST. PLANT had it and takes SOUTH");
    // The row named after West now shows South, by name and glyph. Both rows have to be redrawn
    // after a swap, not just the one that was chosen.
    EXPECT_EQ(label(rig, keys + "/Pad_West"), "SOUTH <sprite=8>");
    // Both halves of the swap are stored. South=West alone would leave West standing for two
    // actions, which is the kind of entry the loader turns down.
    EXPECT_EQ(rig.prefs->getString("padBindings"), "South=West West=South");
    // Reset, through its button: the shipped buttons and no entry left.
    ASSERT_TRUE(UISystem::click(keys + "/Reset"));
    rig.h.frames(2);
    EXPECT_TRUE(b.padsAreDefault());
    // Shipped bindings are stored as no entry at all, so resetting has to remove the key and not
    // write an empty or complete list.
    EXPECT_FALSE(rig.prefs->hasKey("padBindings"));
    EXPECT_EQ(label(rig, keys + "/Pad_South"), "SOUTH <sprite=8>");
}

// The key being chosen here is also the one that closes the menu, so a single press could do both.
// The later steps check that prompts outside the options page are rewritten from the same
// bindings, with a glyph where the key has one and its bracketed name otherwise.
TEST(KeysPage, ThePauseKeyCanBeChosenWithoutLeavingTheMenuAndPromptsFollow) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "Game");
    const std::string keys = "Canvas/PauseMenu/Options/Keys";
    auto* pause = rig.find<pauseGame>("GameManager");
    pause->setEnabled(true);  // as the story does after the wake-up
    openPage(rig, menus[1], "Keys");
    // Opening the page went through the pause menu, so the game is already paused. The check gives
    // the later isPaused tests a known starting point.
    ASSERT_TRUE(pause->isPaused);
    // Pause on Q: the Q that chose does not resume the game.
    ASSERT_TRUE(UISystem::click(keys + "/Key_Escape"));
    // The binding changes during this very press. If the pause code read the same press with the
    // new binding, Q would resume the game at once.
    rig.key(Key::Q);
    EXPECT_TRUE(pause->isPaused);
    EXPECT_EQ(rig.find<Text>("Canvas/PauseMenu/Hint")->text, "<size=18><color=#9fb0d0>[Q] resume</color></size>");
    // Run on a key without a glyph: its name in the stamina bar.
    ASSERT_TRUE(UISystem::click(keys + "/Key_LeftShift"));
    rig.key(Key::RightCtrl);
    rig.h.engine->find("Canvas/Hud")->setActive(true);  // the HUD shows after the wake-up
    rig.h.frames(1);
    EXPECT_EQ(rig.find<Text>("Canvas/Hud/Stamina/Key")->text, "[R-CTRL]");
    // Interact on R (which has a glyph) swaps with the lantern; the story's prompts follow.
    ASSERT_TRUE(UISystem::click(keys + "/Key_F"));
    rig.key(Key::R);
    // Sprite 5 is the glyph for R, now the interact key. R belonged to the lantern, which takes F
    // in exchange, so the lantern tip below shows sprite 4.
    EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/GetUpPrompt")->text, "GET UP <sprite=5>");
    EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/Lines/LanternTip")->text,
              "Oh, you can also use your lantern with <sprite=4><br>but use it carefully.");
    // No skip row was touched, yet the prompt names Q: skipping goes by the same Escape binding as
    // pausing.
    EXPECT_EQ(rig.find<Text>("Canvas/StoryUI/SkipPrompt")->text, "SKIP [Q]");
    // Escape now stands for nothing in the game; Q resumes.
    rig.h.frames(2);
    ASSERT_TRUE(UISystem::click(keys + "/Back"));
    rig.h.frames(2);
    // The page has been left, so nothing listens for a key any more and Q now acts as the pause
    // key it was made above.
    rig.key(Key::Q);
    EXPECT_FALSE(pause->isPaused);
}

// Two ways out of listening without a choice are covered, the timeout and leaving the page. Both
// must lift the mute and keep the shipped keys, or the game would stay deaf to its controls.
TEST(KeysPage, AChoiceWaitsAWhileThenKeepsTheKeyAndLeavingThePageCancelsIt) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "MainMenu");
    const std::string keys = "Canvas/Menus/Keys";
    openPage(rig, menus[0], "Keys");
    auto* remap = rig.find<controlsRemap>("ScreenSettings");
    ASSERT_TRUE(UISystem::click(keys + "/Key_Space"));
    rig.h.frames(1);
    EXPECT_TRUE(rig.h.engine->input().bindings.muted()) << "the game hears nothing while a key is awaited";
    // The wait is read from the component and passed by half a second, so the test still holds
    // when listenSeconds is changed.
    rig.h.run(remap->listenSeconds + 0.5);
    EXPECT_FALSE(remap->listening);
    EXPECT_EQ(rig.find<Text>((keys + "/Message").c_str())->text, "Nothing chosen: WATER / HARVEST stays SPACE");
    EXPECT_EQ(label(rig, keys + "/Key_Space"), "SPACE");
    EXPECT_FALSE(rig.h.engine->input().bindings.muted());
    ASSERT_TRUE(UISystem::click(keys + "/Key_R"));
    rig.h.frames(1);
    rig.key(Key::F11);
    // A refused key does not end the listening, it only changes the message. That leaves the row
    // still waiting when Back is clicked, which is the state the cancel has to deal with.
    EXPECT_TRUE(remap->listening) << "the window's full-screen key is not taken";
    EXPECT_EQ(rig.find<Text>((keys + "/Message").c_str())->text, "F11 belongs to the window: press another key");
    ASSERT_TRUE(UISystem::click(keys + "/Back"));
    rig.h.frames(2);
    EXPECT_FALSE(remap->listening);
    EXPECT_FALSE(rig.h.engine->input().bindings.muted());
    EXPECT_TRUE(rig.h.engine->input().bindings.keysAreDefault());
    EXPECT_FALSE(rig.prefs->hasKey("keyBindings")) << "nothing chosen, nothing stored";
}

TEST(KeysPage, ABadStoredEntryKeepsTheShippedKeysAndSaysWhy) {
    test::TempDir dir;
    {
        // Written and saved in a block of its own, so the file is complete before the rig reads it
        // at start.
        Prefs p(dir.path() / "prefs");
        // Only F is moved, so Space still stands for itself as well, and one key would serve two
        // actions. A valid swap would also need Space=F. The gamepad entry on the next line has
        // both halves.
        p.setString("keyBindings", "F=Space");
        p.setString("padBindings", "South=West West=South");
        p.save();
    }
    SettingsRig rig(dir.path() / "prefs", "MainMenu");
    const KeyBindings& b = rig.h.engine->input().bindings;
    EXPECT_TRUE(b.keysAreDefault());
    // Either spelling of the key's name is accepted, the label form in capitals or the stored
    // form.
    EXPECT_TRUE(rig.h.logged("prefs keyBindings: SPACE stands for both F and Space; the shipped keys are used") ||
                rig.h.logged("prefs keyBindings: Space stands for both F and Space; the shipped keys are used"));
    // Keys and buttons are checked apart: the refused keyboard entry leaves the gamepad entry in
    // force.
    EXPECT_EQ(b.pad(PadButton::South), PadButton::West) << "the good entry is used";
}

// A mouse or finger on the UI, in reference pixels.
struct Pointer : InputSource {
    Vec2 at{};
    bool held = false;
    // Writes the position and the held state on each poll, so a press lasts until the test clears
    // held, however many frames run in between.
    void poll(Engine&, InputState& in) override {
        in.pointerPosition = at;
        in.pointerHeld = held;
    }
};

TEST(TouchPage, ADragOnAPhoneStaysInTheThumbsZoneAndARestartKeepsIt) {
    test::TempDir dir;
    const Vec2 phone{844, 390};
    // Declared outside the block so that the position reached by the drag outlasts the first rig
    // and can be compared with what the second one restores.
    TouchLayout::Circle placed{};
    {
        SettingsRig rig(dir.path() / "prefs", "MainMenu");
        // Set before the page opens, because the preview is laid out for the size of the window.
        WindowState::setWindowSize(844, 390);
        Pointer pointer;
        // The engine gets the address of a local that is destroyed before the rig, as locals go in
        // reverse order. It is therefore taken out again at the end of the block.
        rig.h.engine->addInputSource(&pointer);
        openPage(rig, menus[0], "Touch");
        ASSERT_TRUE(rig.shown("Canvas/Menus/Touch"));
        EXPECT_TRUE(TouchControlsHidden::active()) << "the real controls give way to their preview";
        GameObject* interact = rig.h.engine->find("Canvas/Menus/Touch/Ctl_Interact");
        // Layout circles are in window pixels while the pointer and the preview use reference
        // pixels, so the shipped centre has to be converted before the two are compared or
        // pressed.
        const TouchLayout::Circle home = TouchLayout::shipped(TouchControl::Interact, phone);
        const Vec2 homeUi = TouchLayout::windowToUi(home.center, phone);
        EXPECT_NEAR(interact->position().x, homeUi.x, 0.01) << "the preview sits where the control does on this window";
        // Press on it, drag it far to the top left (the other thumb's side), let go.
        pointer.at = homeUi;
        pointer.held = true;
        rig.h.frames(2);
        EXPECT_TRUE(rig.find<touchLayoutEditor>("ScreenSettings")->moving);
        for (int i = 1; i <= 10; ++i) {
            // Ten even steps from the control to (-20, 30), a point beyond the left edge: i = 5 is
            // halfway and i = 10 is the target itself. The pointer leaves the allowed zone, so the
            // checks below see where the control is held back.
            pointer.at = homeUi + (Vec2{-20, 30} - homeUi) * (i / 10.0f);
            rig.h.frames(1);
        }
        pointer.held = false;
        rig.h.frames(2);
        EXPECT_FALSE(rig.find<touchLayoutEditor>("ScreenSettings")->moving) << "letting go puts it down";
        EXPECT_FALSE(rig.h.engine->input().bindings.muted());
        placed = rig.h.engine->input().touchLayout.place(TouchControl::Interact, phone);
        // The whole circle counts, not just its centre: on this window its left edge may not pass
        // x = 422. The next two checks keep its top inside the window and its centre within 390
        // pixels of the corner (844, 390).
        EXPECT_GE(placed.center.x - placed.radius, phone.x / 2 - 0.01) << "on the right thumb's half";
        EXPECT_GE(placed.center.y - placed.radius, -0.01) << "inside the window";
        EXPECT_LE((placed.center - Vec2{phone.x, phone.y}).length(), phone.y + 0.01) << "within the thumb's reach";
        EXPECT_LT(placed.center.x, home.center.x) << "it did move";
        EXPECT_TRUE(rig.prefs->hasKey("touchLayout"));
        rig.h.engine->removeInputSource(&pointer);
    }
    // The layout was made in the main menu and is read back in the game scene, so both menus share
    // one stored layout.
    SettingsRig again(dir.path() / "prefs", "Game");
    const auto restored = again.h.engine->input().touchLayout.place(TouchControl::Interact, phone);
    EXPECT_NEAR(restored.center.x, placed.center.x, 0.01);
    EXPECT_NEAR(restored.center.y, placed.center.y, 0.01);
}

TEST(TouchPage, GamepadStickMovesTheChosenOneAndTheSlidersSizeAndFadeIt) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "Game");
    const std::string touch = "Canvas/PauseMenu/Options/Touch";
    rig.h.input.gamepad(rig.h.now(), true);
    openPage(rig, menus[1], "Touch");
    ASSERT_EQ(rig.focused(), touch + "/Ctl_Interact");
    auto pad = [&](PadButton b) {
        rig.h.input.pressPad(rig.h.now() + 0.001, b);
        rig.h.frames(2);
    };
    pad(PadButton::South);  // pick it up
    auto* editor = rig.find<touchLayoutEditor>("ScreenSettings");
    ASSERT_TRUE(editor->moving);
    const Vec2 window{1280, 720};
    const Vec2 before = rig.h.engine->input().touchLayout.place(TouchControl::Interact, window).center;
    // The stick is held fully left for half a second, and the run lasts a little longer so that
    // the movement has ended before East is pressed.
    rig.h.input.stick(rig.h.now() + 0.001, 0, {-1, 0}, 0.5);
    rig.h.run(0.6);
    pad(PadButton::East);  // put it down
    EXPECT_FALSE(editor->moving);
    // While a control is being moved, East ends the move. It must not also act as the menu's way
    // back, which would lose the page or the pause.
    EXPECT_TRUE(rig.find<pauseGame>("GameManager")->isPaused) << "East put it down and did nothing else";
    const Vec2 after = rig.h.engine->input().touchLayout.place(TouchControl::Interact, window).center;
    EXPECT_LT(after.x, before.x - 50);
    EXPECT_NEAR(after.y, before.y, 0.01);
    EXPECT_EQ(rig.focused(), touch + "/Ctl_Interact");
    // The sliders work on the chosen control: d-pad to Opacity, two steps down.
    ASSERT_TRUE(UISystem::click(touch + "/Opacity"));
    rig.h.frames(1);
    pad(PadButton::DpadLeft);
    pad(PadButton::DpadLeft);
    const TouchLayout& layout = rig.h.engine->input().touchLayout;
    // One d-pad step changes the value by 0.08, so two steps down from 1 give 1 - 0.16 = 0.84. The
    // size slider further down goes one step up, to 1.08.
    EXPECT_NEAR(layout.adjust(TouchControl::Interact).opacity, 0.84, 1e-4);
    EXPECT_NEAR(rig.find<Image>((touch + "/Ctl_Interact").c_str())->color.a, 0.84, 1e-4) << "faded as it will be";
    ASSERT_TRUE(UISystem::click(touch + "/Size"));
    rig.h.frames(1);
    pad(PadButton::DpadRight);
    EXPECT_NEAR(layout.adjust(TouchControl::Interact).size, 1.08, 1e-4);
    // The preview is 124 units wide at size 1, so it should now be 133.92 wide.
    EXPECT_NEAR(rig.find<RectTransform>((touch + "/Ctl_Interact").c_str())->size.x, 124 * 1.08, 0.01);
    EXPECT_FLOAT_EQ(layout.adjust(TouchControl::Water).size, 1) << "only the chosen one";
    // Another one chosen by a click: the sliders show its own values.
    ASSERT_TRUE(UISystem::click(touch + "/Ctl_Water"));
    rig.h.frames(1);
    EXPECT_EQ(editor->chosen, "Water");
    // Interact's opacity was left at 0.84. The slider has to be loaded again when the choice
    // changes, or it would show that value for Water.
    EXPECT_FLOAT_EQ(rig.find<Slider>((touch + "/Opacity").c_str())->value(), 1);
    EXPECT_EQ(rig.find<Text>((touch + "/Chosen").c_str())->text, "CHOSEN: WATER");
    pad(PadButton::South);
    ASSERT_TRUE(UISystem::click(touch + "/Reset"));
    rig.h.frames(2);
    // Reset covers the whole layout and not just the chosen control: Water is chosen, yet
    // Interact's move, size and fade are gone too.
    EXPECT_TRUE(layout.isDefault());
    EXPECT_FALSE(rig.prefs->hasKey("touchLayout"));
}

}  // namespace
}  // namespace dusk
