#pragma once
// The wardrobe: outfits bought with iris coins and worn.
#include "platform/core/Component.h"

namespace dusk {

class closet : public Behaviour {
public:
    bool closetOpen = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("closetOpen", closetOpen);
    }
};

}  // namespace dusk
