// The loader, the main menu and the settings on the shipped scenes: the moves
// between scenes, the Play fade, the first-run panel, the prompt texts, the
// screen modes, the volume and erasing the stored data.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdController.h"
#include "menus/MainMenuSelectScheme.h"
#include "menus/deleteSaveData.h"
#include "menus/dropdownControls.h"
#include "menus/fullscreenManager.h"
#include "menus/mainMenu.h"
#include "menus/volumeManager.h"
#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/display/Display.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "player/pauseGame.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// The shipped scenes with a fresh prefs store, started at `scene`.
struct MenuRig {
    // The optional seed runs on the store before the scene is loaded, so components that read
    // their settings at start find the seeded values. Without a seed the store is empty, which the
    // menu takes as the very first start.
    explicit MenuRig(const char* scene = "MainMenu", const std::function<void(Prefs&)>& seed = {}) : h(0.02) {
        prefs = std::make_unique<Prefs>(dir.path() / "prefs");
        if (seed) seed(*prefs);
        h.engine->prefs = prefs.get();
        // The master volume is shared by the whole process, and the Play fade takes it down to 0.
        // Setting it here keeps one test from starting in the silence left by another.
        AudioSystem::setMasterVolume(1);
        std::string error;
        const auto assets = assetsDir();
        EXPECT_TRUE(loadGameAssets(assets, error)) << error;
        EXPECT_TRUE(readSceneList(assets / "scenes" / "list.json", h.engine->scenes(), error)) << error;
        // Errors met while a scene is built, also on later scene changes, are turned into test
        // failures instead of passing unnoticed.
        installSceneFileBuilder(h.engine->scenes(), assets, [](const std::string& e) { ADD_FAILURE() << e; });
        EXPECT_TRUE(h.engine->scenes().loadNow(scene));
        // One frame lets the freshly loaded scene start up before a test looks at it.
        h.frames(1);
    }
    std::string scene() const { return h.engine->scenes().currentName(); }
    template <class T>
    T* find(const char* path) {
        // Gives null both for a missing object and for one without that component, so a test can
        // tell by a single check.
        GameObject* o = h.engine->find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    GameObject* object(const char* path) { return h.engine->find(path); }
    // Members are destroyed in reverse order, so the folder, declared first, outlasts the harness
    // and the store that live on it.
    test::TempDir dir;
    test::Harness h;
    std::unique_ptr<Prefs> prefs;
};

// Marks the first run as done, which keeps the scheme panel away from tests that are about
// something else.
void seedReturningPlayer(Prefs& p) { p.setInt("FirstTime", 0); }

TEST(Loader, PreparesTheAdsAndMovesOnToTheMainMenu) {
    MenuRig rig("Loader");
    rig.h.frames(1);
    EXPECT_EQ(rig.scene(), "MainMenu");
    ASSERT_NE(AdController::Instance(), nullptr) << "the controller survives the load";
    EXPECT_EQ(AdController::Instance()->gameObject()->name, "AdController");
    // The SDK answers over time and not within the call, so a second is run before its log lines
    // are looked for.
    rig.h.run(1);
    EXPECT_TRUE(rig.h.logged("Ad SDK initialized"));
    EXPECT_TRUE(rig.h.logged("Banner ad loaded"));
}

TEST(MainMenu, PlayFadesToBlackAndStartsTheGameTwoSecondsAfterTheFirstPress) {
    MenuRig rig("MainMenu", seedReturningPlayer);
    rig.h.run(0.5);
    ASSERT_TRUE(UISystem::click("Canvas/Menus/Main/Play"));
    rig.h.frames(1);
    // The time is kept now because loading a scene starts the clock again, so it could not be
    // compared with a reading taken in the new scene.
    const double pressed = rig.h.engine->time().time();
    EXPECT_TRUE(rig.object("Canvas/BlackScreen")->activeInHierarchy());
    // Ten frames of 0.02 s, then a second click. The change must still come two seconds after the
    // first press; counting from the second would give 2.2 s, outside the tolerance below.
    rig.h.run(0.2);
    ASSERT_TRUE(UISystem::click("Canvas/Menus/Main/Play"))
        << "a second press starts the fade again: " << LogSink::lines().back();
    double changedAt = -1;
    for (int i = 0; i < 200 && changedAt < 0; ++i) {
        rig.h.frames(1);
        // Worked out by counting frames: ten have passed since the first press, so i = 0 is the
        // eleventh. A change at i = 89 is frame 100, or 2.0 s. The loop gives up after 200 frames
        // and leaves changedAt at -1, which the next assertion catches.
        if (rig.scene() == "Game") changedAt = pressed + 0.02 * (i + 11);
    }
    ASSERT_GT(changedAt, 0);
    EXPECT_NEAR(changedAt - pressed, 2.0, 0.05);
    EXPECT_LE(AudioSystem::masterVolume(), 0.0f + 1e-4f) << "the volume went down in 0.2 steps";
}

TEST(MainMenu, OptionsOpenAndCloseMovingTheFocus) {
    MenuRig rig("MainMenu", seedReturningPlayer);
    rig.h.run(0.2);
    ASSERT_TRUE(UISystem::click("Canvas/Menus/Main/Options"));
    rig.h.run(0.3);
    EXPECT_TRUE(rig.object("Canvas/Menus/Options")->activeInHierarchy());
    // Opening a page has to move the selection onto it, and closing it has to move it back.
    // Otherwise keyboard and gamepad users would be left on a hidden control.
    EXPECT_EQ(UISystem::selected(), rig.object("Canvas/Menus/Options/Controls"));
    ASSERT_TRUE(UISystem::click("Canvas/Menus/Options/Back"));
    rig.h.run(0.3);
    EXPECT_FALSE(rig.object("Canvas/Menus/Options")->activeInHierarchy());
    EXPECT_EQ(UISystem::selected(), rig.object("Canvas/Menus/Main/Play"));
}

TEST(MainMenu, QuitEndsTheApplication) {
    MenuRig rig("MainMenu", seedReturningPlayer);
    ASSERT_TRUE(UISystem::click("Canvas/Menus/Main/Quit"));
    rig.h.frames(1);
    EXPECT_TRUE(rig.h.engine->quitRequested());
}

TEST(FirstRunPanel, ShowsOnTheFirstStartFocusesItsFirstButtonAfterHalfASecond) {
    MenuRig rig("MainMenu");
    GameObject* panel = rig.object("Canvas/SchemePanel");
    ASSERT_TRUE(panel->activeInHierarchy());
    // The two runs enclose the half second: the button must not be selected after about 0.4 s and
    // must be after about 0.6 s.
    rig.h.run(0.4);
    EXPECT_NE(UISystem::selected(), rig.object("Canvas/SchemePanel/Option1"));
    rig.h.run(0.2);
    EXPECT_EQ(UISystem::selected(), rig.object("Canvas/SchemePanel/Option1"));
    // Scheme 2 from the third button: stored, the dropdown follows and the prompts change.
    ASSERT_TRUE(UISystem::click("Canvas/SchemePanel/Option3"));
    rig.h.frames(1);
    EXPECT_FALSE(panel->activeInHierarchy());
    // Buttons are numbered from 1 and schemes from 0, so Option3 stores 2. The dropdown uses the
    // same index.
    EXPECT_EQ(rig.prefs->getInt("SelectedOption", -1), 2);
    // The choice also ends the first run, leaving the value that seedReturningPlayer writes.
    EXPECT_EQ(rig.prefs->getInt("FirstTime", 1), 0);
    EXPECT_EQ(rig.find<Dropdown>("Canvas/Menus/Options/Controls")->value(), 2);
    EXPECT_EQ(rig.find<Text>("Canvas/Menus/Options/Preview")->text, "GET UP <sprite=13>");
    EXPECT_EQ(rig.find<Text>("Canvas/Prompts/Prompt0")->text, "SKIP [START]");
    EXPECT_EQ(UISystem::selected(), rig.object("Canvas/Menus/Main/Play"));
}

TEST(FirstRunPanel, ALaterStartNeverShowsIt) {
    MenuRig rig("MainMenu", seedReturningPlayer);
    rig.h.run(1);
    EXPECT_FALSE(rig.object("Canvas/SchemePanel")->activeInHierarchy());
}

TEST(SchemeDropdown, WritesTheStoredSchemesTextsAndLeavesThemForAnUnknownOne) {
    // Scheme 1 is seeded, so the prompts should already be written when the scene has started,
    // without anyone touching the dropdown.
    MenuRig rig("MainMenu", [](Prefs& p) {
        p.setInt("FirstTime", 0);
        p.setInt("SelectedOption", 1);
    });
    auto* controls = rig.find<dropdownControls>("MainMenu");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(rig.find<Text>("Canvas/Prompts/Prompt3")->text,
              "Don't you know how to walk?<br>Use the <sprite=12> joystick.");
    // There is no scheme 7. The number is stored, but the texts stay as scheme 1 wrote them, which
    // is why the preview still shows sprite 8.
    controls->writePrompts(7);
    EXPECT_EQ(rig.prefs->getInt("SelectedOption", -1), 7) << "stored all the same";
    EXPECT_EQ(rig.find<Text>("Canvas/Menus/Options/Preview")->text, "GET UP <sprite=8>");
    // Setting the value by code goes through the dropdown's change handling, so the prompts are
    // rewritten for scheme 0 and show sprite 4.
    rig.find<Dropdown>("Canvas/Menus/Options/Controls")->setValue(0);
    EXPECT_EQ(rig.find<Text>("Canvas/Menus/Options/Preview")->text, "GET UP <sprite=4>");
}

TEST(ScreenModes, OnlyTheHighestRefreshRateIsListedAndTheStoredChoiceIsLimited) {
    // Set up before the rig, because the list and the stored choice are applied while the scene
    // starts. The highest rate is 144, so the two 60 Hz modes drop out and three of the five
    // remain, in their given order.
    Display::headless().configure(
        {{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 144}, {1280, 720, 60}, {800, 600, 144}}, {1280, 720, 144},
        true);
    MenuRig rig("MainMenu", [](Prefs& p) {
        p.setInt("FirstTime", 0);
        // Index 9 is beyond the three options left, so it is limited to 2, the 800 x 600 mode.
        p.setInt("numeroResolucion", 9);
    });
    auto* screen = rig.find<fullscreenManager>("MainMenu");
    auto* list = rig.find<Dropdown>("Canvas/Menus/Options/Resolution");
    EXPECT_EQ(list->options, (std::vector<std::string>{"1920 x 1080", "1280 x 720", "800 x 600"}));
    EXPECT_EQ(list->value(), 2) << "a stored index beyond the list picks its last option";
    EXPECT_EQ(Display::current(), (DisplayMode{800, 600, 144}));
    screen->CambiarResolucion(0);
    // The index counts in the filtered list. Entry 0 of the full list is the 60 Hz mode, so
    // getting 144 here shows that the right list was used.
    EXPECT_EQ(Display::current(), (DisplayMode{1920, 1080, 144}));
    EXPECT_TRUE(Display::fullScreen()) << "the full-screen state is kept";
    screen->ActivarPantallaCompleta(false);
    EXPECT_FALSE(Display::fullScreen());
    // The headless display is shared between tests and would otherwise keep these modes for the
    // next one.
    Display::headless().reset();
}

TEST(Volume, TheSliderStartsFromTheStoreAndSetsTheMasterVolume) {
    MenuRig rig("MainMenu", [](Prefs& p) {
        p.setInt("FirstTime", 0);
        p.setFloat("volumeAudio", 0.4f);
    });
    EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), 0.4f);
    // One slider change has to reach three places: the audio system, the store and the component's
    // own field.
    rig.find<Slider>("Canvas/Menus/Options/Volume")->setValue(0.7f);
    EXPECT_FLOAT_EQ(AudioSystem::masterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(rig.prefs->getFloat("volumeAudio", 0), 0.7f);
    EXPECT_FLOAT_EQ(rig.find<volumeManager>("MainMenu")->sliderValue, 0.7f);
}

TEST(EraseSaveData, HoldingBackspaceEightSecondsErasesOnceAndCountsAgain) {
    MenuRig rig("MainMenu", [](Prefs& p) {
        p.setInt("FirstTime", 0);
        p.setString("unlocked3", "1");
    });
    auto* erase = rig.find<deleteSaveData>("MainMenu");
    // 7.9 s and released: nothing erased, the count starts again.
    rig.h.input.hold(rig.h.now() + 0.1, Key::Backspace, 7.9);
    rig.h.run(8.3);
    EXPECT_TRUE(rig.prefs->hasKey("unlocked3"));
    EXPECT_FLOAT_EQ(erase->timeRemaining, 8);
    rig.h.input.hold(rig.h.now() + 0.1, Key::Backspace, 8.3);
    // The key goes down 0.1 s into the run and is still down at its end, held for about 8.1 s. The
    // erase is therefore about 0.1 s old and the new count stands near 7.9, which the bound of 7.5
    // allows for.
    rig.h.run(8.2);
    EXPECT_FALSE(rig.prefs->hasKey("unlocked3"));
    // The erase takes the first-run mark along with the progress, so the next start shows the
    // scheme panel again.
    EXPECT_FALSE(rig.prefs->hasKey("FirstTime"));
    EXPECT_GT(erase->timeRemaining, 7.5f) << "the count starts again at 8 s";
}

TEST(AdsInTheFlow, PlayShowsTheAppOpenAdAndBannerAndNothingInterruptsTheGame) {
    MenuRig rig("Loader", seedReturningPlayer);
    rig.h.run(1);  // the app-open ad loaded in the loader
    ASSERT_EQ(rig.scene(), "MainMenu");
    AdSdk& sdk = AdSdk::get();
    ASSERT_TRUE(UISystem::click("Canvas/Menus/Main/Play"));
    rig.h.frames(2);
    EXPECT_TRUE(sdk.showingFullScreen()) << "the app-open ad";
    bool bannerShown = false;
    for (const AdPlaceholder& p : AdSdk::visiblePlaceholders())
        if (p.kind == AdKind::Banner) bannerShown = p.position == AdPosition::TopCenter;
    EXPECT_TRUE(bannerShown) << "the banner at the top centre";
    // Longer than the two-second fade: the scene change has to come through even while the
    // full-screen ad is still open.
    rig.h.run(2.5);
    ASSERT_EQ(rig.scene(), "Game");
    sdk.notifyInput();  // the player closes the test ad
    rig.h.run(0.5);
    EXPECT_FALSE(sdk.showingFullScreen());
    // The event list keeps growing, so its present length marks where the two minutes of play
    // begin. Ads may still load after this point, but none may be displayed.
    const size_t before = sdk.delivered().size();
    rig.h.run(120);
    for (size_t i = before; i < sdk.delivered().size(); ++i)
        EXPECT_NE(sdk.delivered()[i].type, AdEvent::Type::Displayed)
            << "nothing is shown while the game plays: " << adKindName(sdk.delivered()[i].kind);
    EXPECT_FALSE(sdk.showingFullScreen());
}

TEST(GameSceneMenuButtons, MainMenuResumesTimeBeforeGoingBack) {
    MenuRig rig("Game");
    auto* pause = rig.find<pauseGame>("GameManager");
    ASSERT_NE(rig.find<mainMenu>("GameManager"), nullptr);
    pause->gamePause();
    EXPECT_EQ(rig.h.engine->time().timeScale(), 0.f);
    // The click is made while the time scale is 0, so the menu's buttons have to work with game
    // time standing still.
    ASSERT_TRUE(UISystem::click("Canvas/PauseMenu/Menu"));
    rig.h.frames(2);
    // The time scale belongs to the engine and not to the scene, so a scale of 0 would follow the
    // player into the main menu unless it is put back.
    EXPECT_EQ(rig.h.engine->time().timeScale(), 1.f);
    EXPECT_EQ(rig.scene(), "MainMenu");
}

TEST(GameSceneMenuButtons, RetryReloadsTheGameSceneFresh) {
    MenuRig rig("Game");
    rig.h.run(1);
    GameObject* before = rig.object("Player");
    rig.find<mainMenu>("GameManager")->RetryGame();
    rig.h.frames(1);
    EXPECT_EQ(rig.scene(), "Game");
    EXPECT_NE(rig.object("Player"), nullptr);
    // The name of the scene is the same before and after, so the restarted clock is what tells a
    // reload from a scene that simply went on.
    EXPECT_LT(rig.h.engine->time().time(), 0.1) << "the scene started again";
    (void)before;
}

TEST(GameSceneMenuButtons, ARetryOverAPausedGameDoesNotStartTheRunFrozen) {
    MenuRig rig("Game");
    rig.h.run(0.5);
    // Pausing stops both the clock and the sound, and neither comes back just because the scene is
    // loaded anew. Retry has to undo both, as the last checks require.
    rig.find<pauseGame>("GameManager")->gamePause();
    rig.find<mainMenu>("GameManager")->RetryGame();
    rig.h.frames(2);
    EXPECT_EQ(rig.scene(), "Game");
    EXPECT_EQ(rig.h.engine->time().timeScale(), 1.f);
    EXPECT_FALSE(AudioSystem::paused());
}

}  // namespace
}  // namespace dusk
