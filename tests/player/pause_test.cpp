// Pausing from the pause action, its refusals, the shop's 0.3 s guard, and
// the game-over panel's inert buttons.
#include <gtest/gtest.h>

#include "input/InputActions.h"
#include "player/PlayerRig.h"
#include "player/barIcons.h"
#include "player/gameOverActiveButtons.h"

namespace dusk::test {
namespace {

// Stands in for the shop panel's own close rule: "Start" pressed closes it.
class shopCloseOnStart : public Behaviour {
public:
    Ref<shopManager> shop;
    int closes = 0;
    void update() override {
        // Testing isOpen first means presses that come after the closing one leave the closes
        // count alone.
        if (shop->isOpen && uses::pauseToggle.keyboardPart(engine().input())) {
            shop->isOpen = false;
            ++closes;
        }
    }
};

bool played(const std::string& sourcePath) {
    // Tells whether the path occurs anywhere in the record, not when or how often.
    for (const auto& r : AudioSystem::played())
        if (r.source == sourcePath) return true;
    return false;
}

TEST(Pause, PausingFreezesTimeAndAudioShowsTheMenuAndFocusesItsFirstButton) {
    PlayerRig rig;
    AudioSource* music = rig.manager->addComponent<AudioSource>();
    music->clip = AudioClip::placeholder();
    // Looping keeps the clip going, so it is still there to be held when the pause arrives.
    music->loop = true;
    rig.h.frames(1);
    music->play();
    rig.h.input.press(0.1, Key::Escape);
    rig.h.run(0.2);
    ASSERT_TRUE(rig.pause->isPaused);
    EXPECT_EQ(rig.h.engine->time().timeScale(), 0);
    EXPECT_TRUE(AudioSystem::paused());
    EXPECT_TRUE(music->heldByGlobalPause());
    // The opening sound starts with the pause itself, so it has to be exempt from the global hold
    // that stops the music.
    EXPECT_FALSE(rig.openPause->heldByGlobalPause());
    EXPECT_TRUE(played("PauseHandler"));
    EXPECT_TRUE(rig.pc->pauseDelay);
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    EXPECT_TRUE(rig.pauseMenu->activeSelf());
    EXPECT_EQ(UISystem::selected(), rig.menuFirstButton);

    // The game clock must not move during this second, though the harness time does. Presses made
    // while paused are therefore scheduled from rig.h.now() and not from rig.clock().
    const double clockWhilePaused = rig.clock();
    rig.h.run(1);
    EXPECT_EQ(rig.clock(), clockWhilePaused);

    // Leaves the options page open on purpose: resuming has to put its animator back to
    // OptionsWaiting, or the page would be found open at the next pause.
    rig.pause->optionsMenu->play("OptionsOpen");
    rig.h.input.press(rig.h.now() + 0.05, Key::Escape);
    rig.h.run(0.1);
    EXPECT_FALSE(rig.pause->isPaused);
    EXPECT_EQ(rig.h.engine->time().timeScale(), 1);
    EXPECT_FALSE(AudioSystem::paused());
    EXPECT_FALSE(music->heldByGlobalPause());
    EXPECT_TRUE(played("PauseHandler/ClosePause"));
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    EXPECT_FALSE(rig.pauseMenu->activeSelf());
    EXPECT_TRUE(rig.pause->optionsMenu->isInState("OptionsWaiting"));
    EXPECT_TRUE(rig.pc->pauseDelay);  // still inside the 0.3 s
    // The resume came about 0.05 s before this run, so the delay has had some 0.35 s of game time
    // when it is checked, just over its 0.3 s.
    rig.h.run(0.3);
    EXPECT_FALSE(rig.pc->pauseDelay);
}

TEST(Pause, MenuSoundsKeepPlayingWhilePaused) {
    PlayerRig rig;
    AudioSource* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = rig.pauseMenu->addComponent<AudioSource>();
        buttons[i]->clip = AudioClip::placeholder();
    }
    // Assigned before the first frame, after which the flags are expected to be set on all four
    // and on the two pause sounds.
    rig.pause->button1 = buttons[0];
    rig.pause->button2 = buttons[1];
    rig.pause->button3 = buttons[2];
    rig.pause->button4 = buttons[3];
    rig.h.frames(1);
    for (AudioSource* s : {buttons[0], buttons[1], buttons[2], buttons[3], rig.openPause, rig.closePause})
        EXPECT_TRUE(s->ignoreListenerPause);
}

TEST(Pause, PauseIsRefusedWhileDeadOrAnotherPanelHoldsTheKey) {
    struct Case {
        const char* name;
        void (*setup)(PlayerRig&);
        // A negative value means the shop is closed first and the press follows that many seconds
        // later. A positive one leaves the setup as it is.
        double pressAfter;  // seconds after setup
        bool pauses;
    };
    const Case table[] = {
        {"nothing open", [](PlayerRig&) {}, 0.1, true},
        {"dead", [](PlayerRig& r) { r.pc->isDead = true; }, 0.1, false},
        {"shop open", [](PlayerRig& r) { r.shop->isOpen = true; }, 0.1, false},
        {"wardrobe open", [](PlayerRig& r) { r.wardrobe->closetOpen = true; }, 0.1, false},
        {"recycler open", [](PlayerRig& r) { r.recycling->open = true; }, 0.1, false},
        {"shop closed 0.1 s ago", [](PlayerRig& r) { r.shop->isOpen = true; }, -0.1, false},
        {"shop closed 0.25 s ago", [](PlayerRig& r) { r.shop->isOpen = true; }, -0.25, false},
        {"shop closed 0.35 s ago", [](PlayerRig& r) { r.shop->isOpen = true; }, -0.35, true},
    };
    for (const Case& c : table)
        for (bool pad : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (pad ? " start button" : " Escape"));
            PlayerRig rig;
            rig.h.input.gamepad(0, true);
            rig.h.run(0.5);
            c.setup(rig);
            // Gives the panel flags half a second in force, so the shop cases close a shop that
            // has been open for many frames.
            rig.h.run(0.5);
            // The extra 0.01 s adds to the wait, so the three closed-shop cases press 0.11, 0.26
            // and 0.36 s after closing. Only the last lies beyond the 0.3 s guard.
            double at = rig.h.now() + 0.01;
            if (c.pressAfter < 0) {  // the shop closes, then the press comes -pressAfter later
                rig.shop->isOpen = false;
                at += -c.pressAfter;
            } else {
                at += c.pressAfter;
            }
            if (pad)
                rig.h.input.pressPad(at, PadButton::Start);
            else
                rig.h.input.press(at, Key::Escape);
            bool everPaused = false;
            // Collected over the frames with |=, so a pause that came and went within the window
            // would still be seen.
            rig.runWatching(at - rig.h.now() + 0.1, [&] { everPaused |= rig.pause->isPaused; });
            EXPECT_EQ(everPaused, c.pauses);
            EXPECT_EQ(rig.h.engine->time().timeScale(), c.pauses ? 0 : 1);
        }
}

TEST(Pause, ThePressThatClosesTheShopDoesNotPause) {
    for (double openFor : {0.1, 2.0}) {  // also a press soon after the shop opened
        SCOPED_TRACE(openFor);
        PlayerRig rig;
        rig.shop->setEnabled(false);  // the stand-in below plays the panel's close rule alone
        auto* closer = rig.h.engine->create("ShopPanel")->addComponent<shopCloseOnStart>();
        closer->shop = rig.shop;
        rig.h.run(1);
        rig.shop->isOpen = true;
        // With T as the closing press, the others follow at T + 0.2 and T + 0.6. The watched run
        // ends at T + 0.5 and must see no pause. The 0.2 s run after it reaches T + 0.7 and so
        // takes in the third press, which has to pause.
        const double closePress = rig.h.now() + openFor;
        rig.h.input.press(closePress, Key::Escape);
        rig.h.input.press(closePress + 0.2, Key::Escape);  // inside the guard
        rig.h.input.press(closePress + 0.6, Key::Escape);  // after it
        bool pausedEarly = false;
        rig.runWatching(openFor + 0.5, [&] { pausedEarly |= rig.pause->isPaused; });
        // Exactly one close shows that the shop was shut by the first press, so the missing pause
        // is the guard's doing and not a lost key.
        EXPECT_EQ(closer->closes, 1);
        EXPECT_FALSE(rig.shop->isOpen);
        EXPECT_FALSE(pausedEarly);
        rig.h.run(0.2);
        EXPECT_TRUE(rig.pause->isPaused);
    }
}

TEST(Pause, HotbarStillReactsWhilePausedButItsCooldownWaits) {
    PlayerRig rig;
    rig.h.input.press(0.1, Key::Escape);
    rig.h.run(0.2);
    ASSERT_TRUE(rig.pause->isPaused);
    // Created after the pause, so its first frame and its press both happen at time scale 0. The
    // page animator, sound and labels are left unset, and the step has to cope with that.
    GameObject* hotbar = rig.h.engine->create("Hotbar");
    auto* bar = hotbar->addComponent<barIcons>();
    bar->gameManager = rig.manager;
    rig.h.input.press(rig.h.now() + 0.05, Key::Tab);
    // Twice the half-second cool-down in harness time. The flag is still up because the wait
    // counts game time, which stands still.
    rig.h.run(1);
    EXPECT_TRUE(bar->onCD);  // no game time has passed
}

// ---------------------------------------------------------------- game over

struct GameOverPanel {
    explicit GameOverPanel(PlayerRig& rig, float time) {
        Engine& e = *rig.h.engine;
        e.beginBatch();
        panel = e.create("GameOver");
        // Hidden before the batch ends, so the panel's wait cannot begin until a test shows it.
        panel->setActive(false);
        GameObject* retryObject = e.create("Retry", panel);
        retry = retryObject->addComponent<Button>();
        // The listeners capture this, so a panel must not be copied or moved and has to outlive
        // the clicks made on it.
        retry->onClick.addListener([this] { ++retries; });
        GameObject* menuObject = e.create("Menu", panel);
        menu = menuObject->addComponent<Button>();
        menu->onClick.addListener([this] { ++menus; });
        buttons = panel->addComponent<gameOverActiveButtons>();
        buttons->retry = retry;
        buttons->menu = menu;
        // The focus target is the object, while retry is the Button component on it. Both must
        // refer to the same thing for the focus check to hold.
        buttons->retryButton = retryObject;
        buttons->time = time;
        e.endBatch();
    }
    GameObject* panel;
    Button *retry, *menu;
    gameOverActiveButtons* buttons;
    int retries = 0, menus = 0;
};

TEST(GameOver, ButtonsStayInertForTheirTimeThenTheRetryButtonHasFocus) {
    for (float time : {0.5f, 2.0f}) {
        SCOPED_TRACE(time);
        PlayerRig rig;
        GameOverPanel go(rig, time);
        // Longer than the 0.5 s case's whole wait, so a countdown that ran on the hidden panel
        // would be found out.
        rig.h.run(1);
        EXPECT_TRUE(go.retry->interactable);  // nothing happens before the panel shows
        // A threat kills: the panel shows.
        rig.pc->isDead = true;
        go.panel->setActive(true);
        rig.h.frames(1);
        const double shownAt = rig.clock();
        EXPECT_FALSE(go.retry->interactable);
        EXPECT_FALSE(go.menu->interactable);
        // Pause does nothing after death.
        rig.h.input.press(rig.h.now() + 0.05, Key::Escape);
        // Stops 0.1 s short of the end of the wait. The Escape press at 0.05 s falls well inside
        // this run.
        rig.h.run(time - 0.1);
        EXPECT_FALSE(rig.pause->isPaused);
        // The refusal is checked twice, by the result of the click and by the listener counts
        // below.
        EXPECT_FALSE(UISystem::click("GameOver/Retry"));
        EXPECT_FALSE(UISystem::click("GameOver/Menu"));
        EXPECT_EQ(go.retries + go.menus, 0);
        double activeAt = -1;
        // Covers 0.1 s on both sides of the expected moment. The -1 marks "not yet", so only the
        // first frame with a usable button is recorded.
        rig.runWatching(0.2, [&] {
            if (go.retry->interactable && activeAt < 0) activeAt = rig.clock();
        });
        EXPECT_NEAR(activeAt - shownAt, time, 0.02 + 1e-6);
        EXPECT_TRUE(go.menu->interactable);
        EXPECT_EQ(UISystem::selected(), go.retry->gameObject());
        EXPECT_TRUE(UISystem::click("GameOver/Retry"));
        EXPECT_EQ(go.retries, 1);
    }
}

}  // namespace
}  // namespace dusk::test
