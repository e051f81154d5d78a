#pragma once
// A stick lying on the ground: one more stick to carry.
#include "platform/core/Component.h"

namespace dusk {

class moneyCount;
class recycler;

class takeStick : public Behaviour {
public:
    Ref<dusk::moneyCount> moneyCount;
    Ref<GameObject> outlineStick;
    Ref<GameObject> stickItem;
    Ref<GameObject> stickIcon;
    Ref<GameObject> stickRecycler;
    Ref<dusk::recycler> recycler;

    void reflect(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace dusk
