#pragma once
// The master volume slider, kept in the prefs store.
#include "platform/core/Component.h"

namespace dusk {

class Slider;

class volumeManager : public Behaviour {
public:
    Ref<Slider> slider;
    float sliderValue = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void ChangeSlider(float v);
};

}  // namespace dusk
