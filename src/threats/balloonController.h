#pragma once
// The balloon the player carries sways against the way the player walks.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class CharacterMover;
class playerController;

class balloonController : public Behaviour {
public:
    Ref<CharacterMover> playerController;  // the player's mover; its velocity is read
    Ref<dusk::playerController> playerControllerScript;
    Ref<Animator> anim;

    void reflect(FieldVisitor& v) override;
    void update() override;
};

}  // namespace dusk
