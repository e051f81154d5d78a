#pragma once
// A black cover that fades away as a scene starts.
#include "platform/core/Component.h"

namespace dusk {

class Image;

class blackScreenFadeEnter : public Behaviour {
public:
    Ref<Image> blackScreen;
    Ref<GameObject> blackScreenObj;

    void reflect(FieldVisitor& v) override;
    void start() override;

private:
    Sequence fade();
};

}  // namespace dusk
