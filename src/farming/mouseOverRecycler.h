#pragma once
// One sell slot of the recycler panel: covered while none of its item is held;
// its button sells one item for `sellAmount`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class Animator;
class AudioSource;
class Image;
class ParticleEffect;
class moneyCount;

class mouseOverRecycler : public Behaviour {
public:
    bool stickButton = false, fiberButton = false, coinButton = false;
    Ref<GameObject> stickCover, fiberCover, coinCover;
    Ref<dusk::moneyCount> moneyCount;
    int sellAmount = 0;
    Ref<Animator> coinUI;  // state "moneyRiseAnim"
    Ref<Animator> saw;     // trigger "spin"
    Ref<AudioSource> sell, cantSell;
    Ref<Image> slot;
    Color alpha = Color::white();
    Ref<ParticleEffect> parts;
    Color newColor = Color::white();

    void reflect(FieldVisitor& v) override;
    void update() override;

    void recycleItem();

private:
    void sellOne(int& held);
    Sequence resetSaw();
};

}  // namespace dusk
