#pragma once
// The workbench shop: its catalogue of purchases and its panel.
#include "platform/core/Component.h"

namespace dusk {

class shopManager : public Behaviour {
public:
    bool isOpen = false;
    int numOfUpgrade4 = 0;  // crop-yield upgrade level, read by the crop plots

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("isOpen", isOpen);
        v("numOfUpgrade4", numOfUpgrade4);
    }
};

}  // namespace dusk
