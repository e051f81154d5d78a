/*
 * Advances an image's fill amount from zero to full in step with game time, restarting whenever
 * the component is enabled.
 */
#include "story/progressBarFill.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

namespace dusk {

void progressBarFill::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("fill", fill);
    v("secondsToFull", secondsToFull);
}

void progressBarFill::onEnable() {
    if (fill) fill->fillAmount = 0;
}

void progressBarFill::update() {
    // Zero or negative durations show a full bar and avoid dividing by zero.
    if (secondsToFull <= 0) {
        fill->fillAmount = 1;
        return;
    }
    fill->fillAmount = std::min(1.0f, fill->fillAmount + engine().time().deltaTime() / secondsToFull);
}

static const TypeRegistrar<progressBarFill> regProgressBarFill("progressBarFill");

}  // namespace dusk
