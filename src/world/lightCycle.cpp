/*
 * Runs day and night as a loop of timed sequences, each starting the next. goNight waits out the
 * day, a fade to color2 ends by setting isNight, nightTimer leads to goDay, and dawnTimer clears
 * the night state and calls goNight again. One round takes 470 + 240 + 10 = 720 s plus
 * transitionTime.
 */
#include "world/lightCycle.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"

namespace dusk {
namespace {
constexpr double dayLength = 470;
constexpr double nightLength = 240;
constexpr double dawnLength = 10;
}  // namespace

void lightCycle::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("sun", sun);
    v("color1", color1);
    v("color2", color2);
    v("transitionTime", transitionTime);
    v("isNight", isNight);
    v("clownController", clownController);
    v.operation("goNight", [this] { goNight(); });
}

// Call it once to set the loop going; a second call would run another chain beside the first.
void lightCycle::goNight() {
    sun->play("sunGoNight");
    startSequence(duskTimer());
}

Sequence lightCycle::duskTimer() {
    co_await wait(dayLength);
    startSequence(nightFade());
}

Sequence lightCycle::nightFade() { return fade(color2, true); }

Sequence lightCycle::dayFade() { return fade(color1, false); }

Sequence lightCycle::fade(Color target, bool nightFalls) {
    const Color from = RenderSettings::ambientLight();
    float elapsed = 0;
    for (;;) {
        if (elapsed >= transitionTime) {
            RenderSettings::setAmbientLight(target);
            // Night counts only from the end of the fade, and its timer starts there. The fade to
            // day leaves the flag to dawnTimer.
            if (nightFalls) {
                isNight = true;
                startSequence(nightTimer());
            }
            co_return;
        }
        elapsed += engine().time().deltaTime();
        // A last long frame must not push the blend past the target colour.
        RenderSettings::setAmbientLight(Color::lerp(from, target, clamp01(elapsed / transitionTime)));
        co_await nextFrame();
    }
}

Sequence lightCycle::nightTimer() {
    co_await wait(nightLength);
    goDay();
}

void lightCycle::goDay() {
    startSequence(dayFade());
    sun->play("sunGoDay");
    // Runs beside the day fade, so isNight stays true for 10 s more, however long the fade takes.
    startSequence(dawnTimer());
}

Sequence lightCycle::dawnTimer() {
    co_await wait(dawnLength);
    isNight = false;
    clownController->clownCalled = false;
    goNight();
}

static const TypeRegistrar<lightCycle> regLightCycle("lightCycle");

}  // namespace dusk
