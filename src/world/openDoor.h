#pragma once
// A locked gate. Only what the shop reaches so far: whether its key was bought.
#include "platform/core/Component.h"

namespace dusk {

class openDoor : public Behaviour {
public:
    bool haveKey = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("haveKey", haveKey);
    }
};

}  // namespace dusk
