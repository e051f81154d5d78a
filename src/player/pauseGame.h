#pragma once
// Freezes and resumes the game scene from `Pause` or the pause menu's buttons,
// and keeps the pause key from firing while another panel that uses it is up.
#include "farming/recycler.h"
#include "menus/closet.h"
#include "platform/core/Component.h"
#include "shop/shopManager.h"

namespace dusk {

class Animator;
class AudioSource;
class playerController;

class pauseGame : public Behaviour {
public:
    bool isPaused = false;
    bool shopIsOpen = false;  // the shop is open or closed less than 0.3 s ago
    Ref<GameObject> pauseMenu;
    Ref<AudioSource> button1, button2, button3, button4;
    Ref<AudioSource> openPause, closePause;
    Ref<Animator> optionsMenu;
    Ref<dusk::shopManager> shopManager;
    Ref<dusk::closet> closet;
    Ref<dusk::recycler> recycler;
    Ref<dusk::playerController> playerController;
    Ref<GameObject> menuFirstButton;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void gamePause();
    void gameResume();

private:
    InvokeHandle clearShopIsOpen_;
    long backgroundedSeen_ = 0;
};

}  // namespace dusk
