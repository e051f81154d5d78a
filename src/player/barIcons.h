#pragma once
// The hotbar: the eight item counts, and switching between its pages with `Hotbar`.
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class Text;

class barIcons : public Behaviour {
public:
    Ref<Text> seedIconNum1, seedIconNum2, seedIconNum3, seedIconNum4, seedIconNum5;
    Ref<Text> stickNum, fiberNum, irisCoinNum;
    Ref<GameObject> gameManager;  // carries moneyCount
    Ref<Animator> pageAnimation;
    bool onCD = false;
    Ref<AudioSource> audioBar;

    void reflect(FieldVisitor& v) override;
    void update() override;

private:
    Sequence pageCooldown();
};

}  // namespace dusk
