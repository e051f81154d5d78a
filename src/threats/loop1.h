#pragma once
// Stand-in until the ghoul's visit loop lands: only the flag the clown schedule reads.
#include "platform/core/Component.h"

namespace dusk {

class loop1 : public Behaviour {
public:
    bool ghoulAttacking = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("ghoulAttacking", ghoulAttacking);
    }
};

}  // namespace dusk
