#pragma once
// The shadow monster's aura: while the monster hunts and the player is inside
// it, the player loses 0.4 of speed every 0.4 s and cannot start a sprint.
#include "platform/core/Component.h"

namespace dusk {

class playerController;
class shadowMonsterController;

class slowDownPlayer : public Behaviour {
public:
    Ref<dusk::playerController> playerController;
    Ref<dusk::shadowMonsterController> shadowMonsterController;
    bool attacking = false;
    bool onRange = false;
    float cd = 0;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

protected:
    void onDisable() override;

private:
    Sequence release();
};

}  // namespace dusk
