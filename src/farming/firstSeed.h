#pragma once
// The first seeds the crow drops in the cabin: five seeds of kind 1, and the
// cabin door becomes usable.
#include "platform/core/Component.h"

namespace dusk {

class firstSeed : public Behaviour {
public:
    Ref<GameObject> gameManager;  // carries moneyCount
    Ref<GameObject> seed1Icon;
    Ref<GameObject> outlineObj;  // carries the seeds' Outline
    Ref<GameObject> thisOne;     // the seeds' object: pickup sound and trigger box
    Ref<GameObject> sprite, shadow;
    Ref<GameObject> doorTriggerExt, doorTriggerInt;
    Ref<GameObject> doorColl;

    void reflect(FieldVisitor& v) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void setOutline(bool on);
    Sequence destroyLater();
};

}  // namespace dusk
