#pragma once
// The final cinematic: the survived panel with the escaped run's money and
// time (read once, then deleted), and the way back to the main menu.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class Text;

class finalCinematicEvents : public Behaviour {
public:
    Ref<GameObject> survivedPanel;
    Ref<GameObject> blackScreen;
    Ref<Text> totalMoneyText, survivedTimeText;
    Ref<Animator> survivedAnim;
    // Focused when the panel shows, so a keyboard or gamepad reaches the button too.
    Ref<GameObject> mainMenuButton;

    void reflect(FieldVisitor& v) override;
    void start() override;

    void MainMenu();

private:
    Sequence panel();
    Sequence toMainMenu();
    bool leaving_ = false;
};

}  // namespace dusk
