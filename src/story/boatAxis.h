#pragma once
// Keeps an object at the boat's height (plus an offset) while the player is aboard.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class boatAxis : public Behaviour {
public:
    Ref<GameObject> target;          // the boat, whose height is followed
    Ref<GameObject> objectToModify;  // moved while aboard
    Vec3 altura{};
    float baseHeight = 0;  // the height of objectToModify before the first frame
    bool inBoat = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace dusk
