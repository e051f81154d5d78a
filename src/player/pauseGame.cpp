#include "player/pauseGame.h"

#include "input/InputActions.h"
#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/display/WindowState.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"

namespace dusk {
namespace {
constexpr float shopCloseGuard = 0.3;

void play(const Ref<AudioSource>& s) {
    if (s) s->play();
}
}  // namespace

void pauseGame::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("isPaused", isPaused);
    v("shopIsOpen", shopIsOpen);
    v("pauseMenu", pauseMenu);
    v("button1", button1);
    v("button2", button2);
    v("button3", button3);
    v("button4", button4);
    v("openPause", openPause);
    v("closePause", closePause);
    v("optionsMenu", optionsMenu);
    v("shopManager", shopManager);
    v("closet", closet);
    v("recycler", recycler);
    v("playerController", playerController);
    v("menuFirstButton", menuFirstButton);
    v.operation("gamePause", [this] { gamePause(); });
    v.operation("gameResume", [this] { gameResume(); });
}

void pauseGame::start() {
    backgroundedSeen_ = WindowState::backgroundedCount();
    // The menu's own sounds are heard over the paused game.
    for (const Ref<AudioSource>* s : {&button1, &button2, &button3, &button4, &openPause, &closePause})
        if (*s) (*s)->ignoreListenerPause = true;
}

void pauseGame::update() {
    // 1. The wardrobe and recycler close on Escape themselves, and the shop on "Start".
    const bool wardrobeOpen = closet && closet->closetOpen;
    const bool recyclerOpen = recycler && recycler->open;
    const bool dead = playerController && playerController->isDead;
    if (uses::pauseToggle.test() && !shopIsOpen && !wardrobeOpen && !recyclerOpen && !dead) {
        if (isPaused)
            gameResume();
        else
            gamePause();
    }
    // The window went to the background: the game waits as if the player had paused it.
    if (const long n = WindowState::backgroundedCount(); n != backgroundedSeen_) {
        backgroundedSeen_ = n;
        if (!isPaused && !shopIsOpen && !wardrobeOpen && !recyclerOpen && !dead) gamePause();
    }
    // 2. The flag outlives the shop by 0.3 s, so the press that closes the shop does not pause.
    if (shopManager && shopManager->isOpen) {
        shopIsOpen = true;
        clearShopIsOpen_.cancel();  // a clear left from before the shop opened must not fire while it is up
    } else if (shopIsOpen && !clearShopIsOpen_.pending()) {
        clearShopIsOpen_ = invoke(shopCloseGuard, [this] { shopIsOpen = false; });
    }
}

void pauseGame::gamePause() {
    if (playerController) playerController->pauseDelay = true;
    showPointer();
    play(openPause);
    engine().time().setTimeScale(0);
    AudioSystem::setPaused(true);
    isPaused = true;
    if (pauseMenu) pauseMenu->setActive(true);
    UISystem::clearSelection();
    UISystem::setSelected(menuFirstButton.get());
}

void pauseGame::gameResume() {
    if (playerController) playerController->pauseCD();
    hidePointer();
    play(closePause);
    engine().time().setTimeScale(1);
    AudioSystem::setPaused(false);
    if (optionsMenu) {
        // Closed for good: the options' open flag would slide it back in at the next pause.
        optionsMenu->setBool("openMenu", false);
        optionsMenu->play("OptionsWaiting");
    }
    isPaused = false;
    if (pauseMenu) pauseMenu->setActive(false);
}

static const TypeRegistrar<pauseGame> regPause("pauseGame");

}  // namespace dusk
