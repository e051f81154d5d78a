#pragma once
// Keeps the game-over panel's buttons inert for `time` seconds after it shows,
// so a press meant for play does not retry or leave at once.
#include "platform/core/Component.h"

namespace dusk {

class Button;

// Keeps the game-over panel's buttons inert for `time` seconds after it shows.
class gameOverActiveButtons : public Behaviour {
public:
    Ref<Button> retry, menu;
    Ref<GameObject> retryButton;
    float time = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;

private:
    Sequence activate();
};

}  // namespace dusk
