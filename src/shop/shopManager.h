#pragma once
// The workbench shop: its catalogue of purchases and its panel.
#include "platform/core/Component.h"

namespace dusk {

class shopManager : public Behaviour {
public:
    bool isOpen = false;

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("isOpen", isOpen);
    }
};

}  // namespace dusk
