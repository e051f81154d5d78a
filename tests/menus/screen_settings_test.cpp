// The second options page of both menus: camera shake and brightness change
// only the picture, the frame-rate cap and vertical sync reach the window's
// pacing, all of them kept across a restart; and a window sent to the
// background pauses the game and saves the store.
#include <gtest/gtest.h>

#include <memory>

#include "menus/SettingsRig.h"
#include "menus/screenSettings.h"
#include "menus/soundCaptions.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/display/WindowState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FollowCamera.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "player/pauseGame.h"
#include "support/Harness.h"

namespace dusk {
namespace {

TEST(MoreOptions, TheKeyboardSetsShakeAndBrightnessAndARestartKeepsThem) {
    for (const MenuCase& m : menus) {
        SCOPED_TRACE(m.scene);
        test::TempDir dir;
        {
            // In a block of its own so that this rig is gone before the store is read from disk
            // and a second rig is started on it.
            SettingsRig rig(dir.path() / "prefs", m.scene);
            auto* s = rig.find<screenSettings>("ScreenSettings");
            ASSERT_NE(s, nullptr);
            EXPECT_FLOAT_EQ(s->shakeStrength, 1) << "full by default";
            EXPECT_FLOAT_EQ(s->brightness, 1) << "neutral by default";
            EXPECT_FLOAT_EQ(rig.find<Image>("ScreenSettings/Veil")->color.a, 0) << "a neutral picture has no veil";
            openMorePage(rig, m);
            EXPECT_EQ(rig.focused(), std::string(m.page) + "/Shake");
            for (int i = 0; i < 4; ++i) rig.key(Key::Left);
            // One key press moves the slider by 0.1: four to the left take 1 down to 0.6. The
            // three to the right on the brightness slider take 1 up to 1.3.
            EXPECT_NEAR(s->shakeStrength, 0.6, 1e-4);
            // The component's value must also reach the camera's static scale, which is what the
            // cameras read at each step.
            EXPECT_NEAR(FollowCamera::shakeScale(), 0.6, 1e-4);
            rig.key(Key::Down);
            EXPECT_EQ(rig.focused(), std::string(m.page) + "/Brightness");
            for (int i = 0; i < 3; ++i) rig.key(Key::Right);
            EXPECT_NEAR(s->brightness, 1.3, 1e-4);
            // Brightness is made by a veil over the whole screen: its colour gives the direction
            // and its alpha the amount. At 1.3 it is light with alpha 0.12; at neutral its alpha
            // is 0.
            const Color veil = rig.find<Image>("ScreenSettings/Veil")->color;
            EXPECT_EQ(veil.r, 1) << "brighter lifts the darks with a light veil";
            EXPECT_NEAR(veil.a, 0.12, 1e-4);
            EXPECT_FALSE(rig.find<Image>("ScreenSettings/Veil")->raycastTarget) << "the veil never eats a tap";
        }
        // What a crash leaves on disk is what the next start reads.
        Prefs onDisk(dir.path() / "prefs");
        EXPECT_NEAR(onDisk.getFloat("cameraShake", -1), 0.6, 1e-4);
        EXPECT_NEAR(onDisk.getFloat("brightness", -1), 1.3, 1e-4);
        SettingsRig again(dir.path() / "prefs", m.scene);
        EXPECT_NEAR(FollowCamera::shakeScale(), 0.6, 1e-4);
        // The restored value has to show on the slider as well, or the first key press would step
        // from the wrong place.
        EXPECT_NEAR(again.find<Slider>(std::string(m.page + std::string("/Brightness")).c_str())->value(), 1.3, 1e-4);
    }
}

TEST(MoreOptions, DarkerDimsThePictureAndBackReturnsToTheFirstPage) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "MainMenu");
    openMorePage(rig, menus[0]);
    rig.key(Key::Down);
    // Eight steps of 0.1 would lead to 0.2, so the slider has to stop at minBrightness instead.
    for (int i = 0; i < 8; ++i) rig.key(Key::Left);  // past the end stays at the end
    EXPECT_FLOAT_EQ(rig.find<screenSettings>("ScreenSettings")->brightness, screenSettings::minBrightness);
    const Color veil = rig.find<Image>("ScreenSettings/Veil")->color;
    EXPECT_EQ(veil.r, 0);
    // At the lowest brightness the black veil has alpha 0.5, so the picture is dimmed but can
    // still be seen and the setting turned back up.
    EXPECT_NEAR(veil.a, 0.5, 1e-4);
    ASSERT_TRUE(UISystem::click("Canvas/Menus/More/Back"));
    rig.h.frames(2);
    EXPECT_FALSE(rig.shown("Canvas/Menus/More"));
    EXPECT_TRUE(rig.shown("Canvas/Menus/Options/Volume"));
    // Back leaves the focus on the button that opened the page, so a keyboard user goes on from
    // the same place.
    EXPECT_EQ(rig.focused(), "Canvas/Menus/Options/MoreButton");
}

TEST(MoreOptions, ShakeStrengthScalesWhatIsSeenNotTheImpulses) {
    // Cameras stepped alike see the same shake; the setting read at each step scales only its size.
    test::Harness h(0.02);
    auto& full = *h.engine->create("Full")->addComponent<FollowCamera>();
    // A strength of 0.5 should halve the offset, and 0 should give no offset at all while the
    // shake itself still runs and ends as usual.
    for (const float strength : {0.5f, 0.0f}) {
        SCOPED_TRACE(strength);
        auto& scaled = *h.engine->create("Scaled")->addComponent<FollowCamera>();
        full.addImpulse(1, 1);
        scaled.addImpulse(1, 1);
        // The scale is one static value for all cameras, so it has to be set right before each
        // camera's own step: 1 for the reference, then the strength under test.
        FollowCamera::setShakeScale(1);
        full.step(0.05f);
        FollowCamera::setShakeScale(strength);
        scaled.step(0.05f);
        const Vec3 a = full.shakeOffset(), b = scaled.shakeOffset();
        // Makes sure that the reference camera really moved. With an offset of zero the
        // comparisons below would hold for any scale.
        EXPECT_GT(std::abs(a.x) + std::abs(a.y), 0.001f);
        EXPECT_NEAR(b.x, a.x * strength, 1e-5);
        EXPECT_NEAR(b.y, a.y * strength, 1e-5);
        EXPECT_TRUE(scaled.shaking()) << "the shake still runs its course";
        EXPECT_EQ(scaled.impulsesReceived(), 1);
        // Lets the reference camera's shake run out, because it is used again in the next round
        // while the scaled camera is a new one.
        full.step(2);
    }
    // Puts the static scale back to full so that later tests do not inherit a strength of 0.
    FollowCamera::setShakeScale(1);
}

TEST(MoreOptions, FrameRateCapAndVsyncThroughTheirControls) {
    test::TempDir dir;
    {
        SettingsRig rig(dir.path() / "prefs", "Game");
        // For the window a cap of 0 means unlimited. The stored number is a different thing, an
        // index into the dropdown, where 0 is the row for 30.
        EXPECT_EQ(WindowState::frameRateCap(), 0) << "unlimited by default";
        EXPECT_TRUE(WindowState::vsync()) << "vertical sync on by default";
        EXPECT_TRUE(rig.find<Toggle>("Canvas/PauseMenu/Options/More/Vsync")->isOn());
        openMorePage(rig, menus[1]);
        rig.key(Key::Down);
        rig.key(Key::Down);
        ASSERT_EQ(rig.focused(), "Canvas/PauseMenu/Options/More/FrameRate");
        rig.key(Key::Enter);  // opens the list on the chosen row (unlimited)
        // The list opens on the unlimited row, and two steps up lead to 30, the first row.
        rig.key(Key::Up);
        rig.key(Key::Up);
        rig.key(Key::Enter);
        EXPECT_EQ(WindowState::frameRateCap(), 30);
        EXPECT_EQ(rig.find<Text>("Canvas/PauseMenu/Options/More/FrameRate/Caption")->text, "30");
        rig.key(Key::Down);
        // Down moves on to the next control, which shows that the list closed on Enter and gave
        // the focus back.
        ASSERT_EQ(rig.focused(), "Canvas/PauseMenu/Options/More/Vsync");
        rig.key(Key::Enter);
        EXPECT_FALSE(WindowState::vsync());
        EXPECT_FALSE(rig.find<GameObject>("Canvas/PauseMenu/Options/More/Vsync/Check") &&
                     rig.shown("Canvas/PauseMenu/Options/More/Vsync/Check"));
    }
    Prefs onDisk(dir.path() / "prefs");
    // The store holds the row and not the rate: choosing 30 writes 0. Changing the order of the
    // rows would change what existing stores mean.
    EXPECT_EQ(onDisk.getInt("frameRateCap", -1), 0);
    EXPECT_EQ(onDisk.getInt("vsync", -1), 0);
    SettingsRig again(dir.path() / "prefs", "MainMenu");
    EXPECT_EQ(WindowState::frameRateCap(), 30);
    EXPECT_FALSE(WindowState::vsync());
    EXPECT_EQ(again.find<Dropdown>("Canvas/Menus/More/FrameRate")->value(), 0);
    // A stored value from elsewhere beyond the list is limited to it.
    again.prefs->setInt("frameRateCap", 9);
    SettingsRig clamped(dir.path() / "prefs", "MainMenu");
    EXPECT_EQ(WindowState::frameRateCap(), 30);
}

TEST(MoreOptions, APageLeftOpenWhenThePauseMenuClosesIsBackToTheFirstPage) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "Game");
    openMorePage(rig, menus[1]);
    // Closes the whole menu from outside while the second page is open, so the page's own Back
    // button never runs. The pages have to be put back some other way, or Options would open on
    // More the next time.
    rig.find<pauseGame>("GameManager")->gameResume();
    rig.h.frames(2);
    rig.find<pauseGame>("GameManager")->gamePause();
    // The game is paused again here, yet the menu still needs a while to open, so time is run
    // before the next click.
    rig.h.run(0.6);
    ASSERT_TRUE(UISystem::click("Canvas/PauseMenu/OptionsButton"));
    rig.h.run(0.6);
    EXPECT_TRUE(rig.shown("Canvas/PauseMenu/Options/Panel/Controls"));
    EXPECT_FALSE(rig.shown("Canvas/PauseMenu/Options/More"));
}

TEST(SoundCaptions, OffByDefaultThenShownBrieflyOnTheSoundsSide) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "Game");
    auto* cap = rig.find<soundCaptions>("ScreenSettings");
    ASSERT_NE(cap, nullptr);
    GameObject& left = *rig.h.engine->create("LeftNoise");
    GameObject& right = *rig.h.engine->create("RightNoise");
    auto& leftSource = *left.addComponent<AudioSource>();
    auto& rightSource = *right.addComponent<AudioSource>();
    const Vec3 player = rig.h.engine->find("Player")->position();
    // The caption's side comes from where the sound is relative to the player, so both sources are
    // placed 6 units away from wherever the player starts.
    left.setPosition(player + Vec3{-6, 0, 0});
    right.setPosition(player + Vec3{6, 0, 2});
    const AudioClip* musicBox = Assets::find<AudioClip>("music_box");
    const AudioClip* candle = Assets::find<AudioClip>("candle_out");
    // This clip is not required: it is left out of the assertion below and played only if it was
    // found.
    const AudioClip* other = Assets::find<AudioClip>("crow_caw");
    ASSERT_TRUE(musicBox && candle);
    // The clip has a caption, so an empty text afterwards is due to the switch being off and not
    // to the choice of sound.
    leftSource.playOneShot(musicBox);
    rig.h.frames(2);
    EXPECT_EQ(cap->leftText, "") << "off by default";
    EXPECT_EQ(rig.find<Text>("ScreenSettings/CaptionLeft")->text, "");

    // Switched on through the page's own toggle.
    openMorePage(rig, menus[1]);
    for (int i = 0; i < 4; ++i) rig.key(Key::Down);
    ASSERT_EQ(rig.focused(), "Canvas/PauseMenu/Options/More/Captions");
    rig.key(Key::Enter);
    EXPECT_TRUE(cap->captionsOn);
    // A separate store object reads the file while the rig is still running, so the toggle must
    // have saved it already.
    EXPECT_EQ(Prefs(dir.path() / "prefs").getInt("soundCaptions", -1), 1);
    rig.find<pauseGame>("GameManager")->gameResume();
    rig.h.frames(1);

    leftSource.playOneShot(musicBox);
    rightSource.playOneShot(candle);
    // Played last and on the same side as the candle. If it were given a caption, it would take
    // the place of the candle's text.
    if (other) rightSource.playOneShot(other);
    rig.h.frames(1);
    EXPECT_EQ(rig.find<Text>("ScreenSettings/CaptionLeft")->text, "[a music box plays]");
    EXPECT_EQ(rig.find<Text>("ScreenSettings/CaptionRight")->text, "[a candle goes out]")
        << "a sound that warns of nothing gets no caption";
    // The time is taken from the component, so the test still holds when showTime is changed.
    rig.h.run(cap->showTime + 0.1);
    EXPECT_EQ(rig.find<Text>("ScreenSettings/CaptionLeft")->text, "") << "shown briefly";
    EXPECT_EQ(rig.find<Text>("ScreenSettings/CaptionRight")->text, "");
    // The lookup goes by clip name and gives null for a sound without a caption, so a renamed clip
    // among these four would show up here.
    for (const char* clip : {"ghoul_coming", "music_box", "wendigo_roar", "candle_out"})
        EXPECT_NE(soundCaptions::captionFor(clip), nullptr) << clip;
}

TEST(WindowBackground, PausesThePlayAndSavesTheStore) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "Game");
    auto* pause = rig.find<pauseGame>("GameManager");
    pause->setEnabled(true);
    rig.h.run(0.5);
    ASSERT_FALSE(pause->isPaused);
    // Set without a save, so the value can reach the file only if something else writes the store,
    // here the report that the window went to the background.
    rig.prefs->setInt("unsavedMark", 7);
    WindowState::reportBackgrounded();
    rig.h.frames(2);
    EXPECT_TRUE(pause->isPaused) << "the game waits like the pause menu";
    EXPECT_TRUE(rig.shown("Canvas/PauseMenu"));
    EXPECT_EQ(rig.h.engine->time().timeScale(), 0.f);
    // Read through a new store object, because the rig's own would return the value from memory
    // whether it was saved or not.
    EXPECT_EQ(Prefs(dir.path() / "prefs").getInt("unsavedMark", -1), 7);
    // Coming back and losing focus again while paused keeps it paused (no toggle).
    WindowState::reportBackgrounded();
    rig.h.frames(2);
    EXPECT_TRUE(pause->isPaused);
}

// This scene has no game to pause, so the report must still save the store but leave the time
// scale at 1, or the menu's timed steps could stand still.
TEST(WindowBackground, OnTheMainMenuOnlySavesTheStore) {
    test::TempDir dir;
    SettingsRig rig(dir.path() / "prefs", "MainMenu");
    rig.prefs->setInt("unsavedMark", 3);
    WindowState::reportBackgrounded();
    rig.h.frames(1);
    EXPECT_EQ(Prefs(dir.path() / "prefs").getInt("unsavedMark", -1), 3);
    EXPECT_EQ(rig.h.engine->time().timeScale(), 1.f);
}

}  // namespace
}  // namespace dusk
