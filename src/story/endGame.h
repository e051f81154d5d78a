#pragma once
// The boarding trigger: shuts the boat's door behind the player, records the
// result, fades sound and picture out and moves on to the final cinematic.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class Image;
class playerController;

class endGame : public Behaviour {
public:
    Ref<Animator> door;
    Ref<GameObject> blackScreenObj;
    Ref<Image> blackScreen;
    Ref<GameObject> doorCollider;
    bool soundFadeOut = false;
    Ref<dusk::playerController> playerController;

    static constexpr float volumeStep = 0.2f;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence leave();
    Sequence outOfReach(Ref<Collider> body);
    Sequence volumeStepDown();
};

}  // namespace dusk
