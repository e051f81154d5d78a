#pragma once
// The well: holding the interact input inside it refills the watering can.
#include "platform/core/Component.h"

namespace dusk {

class Animator;

class getWater : public Behaviour {
public:
    Ref<GameObject> gameManager;  // carries moneyCount
    int refillSpeed = 8;          // units a second; reset to 8 at start, the shop raises it
    Ref<Animator> handle;         // the winch, flag "spin"
    Ref<Animator> bucket;         // flag "down"
    Ref<GameObject> sfx;          // the drawing sound emitter
    Ref<GameObject> vialWaterEdge;
    Ref<GameObject> holdF;  // "hold the input" prompt

    void reflect(FieldVisitor& v) override;
    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void stopDrawing(bool showPrompt);
    Sequence rearmDryCan();
};

}  // namespace dusk
