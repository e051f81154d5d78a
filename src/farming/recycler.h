#pragma once
// The recycler where carried items are sold.
#include "platform/core/Component.h"

namespace dusk {

class recycler : public Behaviour {
public:
    bool open = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("open", open);
    }
};

}  // namespace dusk
