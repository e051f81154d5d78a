#pragma once
// The crow's delivery spot: once the clock runs, a draw every interval may
// bring a stick, fibre or an iris coin; one item waits at a time.
#include "platform/core/Component.h"

namespace dusk {

class moneyCount;
class playerController;
class recycler;

class itemGen : public Behaviour {
public:
    Ref<dusk::moneyCount> moneyCount;
    Ref<dusk::playerController> playerController;
    Ref<dusk::recycler> recycler;
    float timeToStart = 0;
    float timeToGenerateAgain = 1;
    bool filled = false;
    int randomSelectItem = 0;  // 1 stick, 2 fibre, 3 coin; negated once handled
    bool generatorStarted = false;
    Ref<GameObject> crowGiveEntity;
    Ref<GameObject> stickCrow, fiberCrow, irisCrow;
    Ref<GameObject> stickItem, fiberItem, irisCoinItem;
    Ref<GameObject> outlineStick, outlineFiber, outlineIrisCoin;
    Ref<GameObject> stickIcon, fiberIcon, irisCoinIcon;
    Ref<GameObject> stickRecycler, fiberRecycler, coinRecycler;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence startGenerator();
    Sequence drawLoop();
    Sequence dropItem(Ref<GameObject> carryingCrow, Ref<GameObject> item);
    Sequence crowLeaves();
    void deliver(const char* successLine, const Ref<GameObject>& carryingCrow, const Ref<GameObject>& item);
    void setOutlines(bool shown);
};

}  // namespace dusk
