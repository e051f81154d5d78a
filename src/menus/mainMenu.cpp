/*
 * Handles the menu's buttons and the timed exit into the next scene. PlayGame only starts the
 * animation and the darkening and raises soundFadeOut; update notices the flag, lowers it and
 * starts two sequences, one that lowers the volume a step and one that loads the next scene. The
 * volume step raises the flag again while there is sound left, so the fade runs as a chain through
 * update. The pause and retry operations work through the pauseGame reference instead.
 */
#include "menus/mainMenu.h"

#include "ads/AdController.h"
#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "player/pauseGame.h"

namespace dusk {
namespace {
const TypeRegistrar<mainMenu> regMainMenu("mainMenu");

constexpr float buttonVolume = 0.7f;
constexpr float retryVolume = 0.6f;
constexpr float fadeSeconds = 2;
constexpr double volumeStepWait = 0.2;
constexpr float volumeStepSize = 0.2f;
// Equal to fadeSeconds, so the scene changes about when the cover has become fully dark.
constexpr double sceneStepWait = 2;
}  // namespace

void mainMenu::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("mainMenuPanel", mainMenuPanel);
    v("optionsPanel", optionsPanel);
    v("pauseGame", pauseGame);
    v("blackScreen", blackScreen);
    v("blackScreenObj", blackScreenObj);
    v("soundFadeOut", soundFadeOut);
    v("menuEnters", menuEnters);
    v("optionsFirstButton", optionsFirstButton);
    v("menuFirstButton", menuFirstButton);
    v("retryButtonAudio", retryButtonAudio);
    v("playGame", playGame);
    v("optionsButton", optionsButton);
    v("backButton", backButton);
    v("clickSFX", clickSFX);
    v("playSFX", playSFX);
    v.operation("PlayGame", [this] { PlayGame(); });
    v.operation("OptionsMenu", [this] { OptionsMenu(); });
    v.operation("OptionsBack", [this] { OptionsBack(); });
    v.operation("QuitGame", [this] { QuitGame(); });
    v.operation("Resume", [this] { Resume(); });
    v.operation("MainMenu", [this] { MainMenu(); });
    v.operation("RetryGame", [this] { RetryGame(); });
}

void mainMenu::start() {
    if (AdController* ads = AdController::Instance()) {
        ads->InitializeBannerAds();
        ads->InitializeRewardedInterstitialAds();
    }
    // Comes before the focus check, which selects the first button only if it is active in the
    // hierarchy and nothing else holds the selection.
    showPointer();
    // Keys and pads need a focused button from the first frame, on every start (the
    // first-run panel, when it shows, takes the focus itself).
    if (GameObject* first = menuFirstButton.get(); first && first->activeInHierarchy() && !UISystem::selected())
        UISystem::setSelected(first);
    if (menuEnters) mainMenuPanel->setBool("enters", true);
    // The black cover is optional here (the game scene has none).
    if (blackScreen.get()) blackScreen->setAlpha(0);
}

// The flag is a one-shot trigger: it is lowered before the sequences start, so one raise gives one
// volume step and not one per frame.
void mainMenu::update() {
    if (!soundFadeOut) return;
    soundFadeOut = false;
    startSequence(volumeStep());
    startSequence(sceneStep());
}

Sequence mainMenu::volumeStep() {
    co_await wait(volumeStepWait);
    // From full volume the steps give 0.8, 0.6, 0.4, 0.2 and about 0, one every 0.2 seconds or
    // slightly more, so the sound is gone after roughly a second, ahead of the scene change at 2.
    AudioSystem::setMasterVolume(AudioSystem::masterVolume() - volumeStepSize);
    if (AudioSystem::masterVolume() > 0) soundFadeOut = true;
}

Sequence mainMenu::sceneStep() {
    co_await wait(sceneStepWait);
    // The first one changes the scene; the others go with the scene.
    engine().scenes().load(engine().scenes().currentPosition() + 1);
}

void mainMenu::PlayGame() {
    if (AdController* ads = AdController::Instance()) {
        ads->ShowAdIfReady();
        ads->showbanner();
    }
    playGame->playOneShot(playSFX, buttonVolume);
    mainMenuPanel->play("mainMenuEnterGame");
    // Nothing fades yet at this point; the next update picks the flag up and starts the sequences.
    soundFadeOut = true;
    // The cover is switched on before its fade starts, since an inactive object would not be drawn
    // while it darkens.
    blackScreenObj->setActive(true);
    blackScreen->crossFadeAlpha(1, fadeSeconds);
}

// The focus moves along with the panel, so that keys and pads act on the options and not on the
// menu button that opened them. OptionsBack is the mirror of this and returns the focus to the
// menu's first button.
void mainMenu::OptionsMenu() {
    optionsPanel->setBool("openMenu", true);
    optionsButton->playOneShot(clickSFX, buttonVolume);
    UISystem::clearSelection();
    UISystem::setSelected(optionsFirstButton.get());
}

void mainMenu::OptionsBack() {
    backButton->playOneShot(clickSFX, buttonVolume);
    optionsPanel->setBool("openMenu", false);
    UISystem::clearSelection();
    UISystem::setSelected(menuFirstButton.get());
}

void mainMenu::QuitGame() { engine().requestQuit(); }

void mainMenu::Resume() {
    pauseGame->isPaused = false;
    pauseGame->gameResume();
}

// Ends the pause first, then goes one position back in the scene list, the opposite of the step
// that sceneStep makes.
void mainMenu::MainMenu() {
    pauseGame->gameResume();
    engine().scenes().load(engine().scenes().currentPosition() - 1);
}

void mainMenu::RetryGame() {
    // A retry offered over a paused game must not start the new run frozen.
    if (pauseGame.get() && pauseGame->isPaused) Resume();
    retryButtonAudio->playOneShot(clickSFX, retryVolume);
    // Loading the current scene by its own name starts it over, wherever it stands in the list.
    engine().scenes().load(engine().scenes().currentName());
}

}  // namespace dusk
