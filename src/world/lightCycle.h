#pragma once
// The fixed day and night timetable: the sun's animation, the ambient colour's
// fades between day and night, the `isNight` flag, and the clowns re-armed at dawn.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "threats/clownController.h"

namespace dusk {

class Animator;

class lightCycle : public Behaviour {
public:
    Ref<Animator> sun;
    Color color1{1, 1, 1, 1};  // day
    Color color2{0, 0, 0, 1};  // night
    float transitionTime = 6;
    bool isNight = false;
    Ref<dusk::clownController> clownController;

    void reflect(FieldVisitor& v) override;

    void goNight();

private:
    Sequence duskTimer();
    Sequence nightFade();
    Sequence nightTimer();
    Sequence dayFade();
    Sequence dawnTimer();
    // One frame per step from the current ambient colour to `target`, landing on it exactly.
    Sequence fade(Color target, bool nightFalls);
    void goDay();
};

}  // namespace dusk
