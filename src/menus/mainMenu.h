#pragma once
// The main menu's buttons; the game scene's pause menu and game-over panel
// call the same operations (resume, back to the menu, retry).
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class Image;
class pauseGame;

class mainMenu : public Behaviour {
public:
    Ref<Animator> mainMenuPanel;  // flag "enters", state "mainMenuEnterGame"
    Ref<Animator> optionsPanel;   // flag "openMenu"
    Ref<dusk::pauseGame> pauseGame;
    Ref<Image> blackScreen;  // optional: the cover the Play fade darkens
    Ref<GameObject> blackScreenObj;
    bool soundFadeOut = false;
    bool menuEnters = false;
    Ref<GameObject> optionsFirstButton, menuFirstButton;
    Ref<AudioSource> retryButtonAudio, playGame, optionsButton, backButton;
    const AudioClip* clickSFX = nullptr;
    const AudioClip* playSFX = nullptr;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void PlayGame();
    void OptionsMenu();
    void OptionsBack();
    void QuitGame();
    void Resume();
    void MainMenu();
    void RetryGame();

private:
    Sequence volumeStep();
    Sequence sceneStep();
};

}  // namespace dusk
