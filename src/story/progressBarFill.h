#pragma once
// A progress bar that fills by itself: empty each time it is shown, full
// after `secondsToFull` of game time (the engine's stage takes 10.1 / speed).
#include "platform/core/Component.h"

namespace dusk {

class Image;

class progressBarFill : public Behaviour {
public:
    Ref<Image> fill;
    float secondsToFull = 1;

    void reflect(FieldVisitor& v) override;
    void update() override;

protected:
    void onEnable() override;
};

}  // namespace dusk
