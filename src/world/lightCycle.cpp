#include "world/lightCycle.h"

namespace dusk {

void lightCycle::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("isNight", isNight);
    v("cycleStarted", cycleStarted);
    v.operation("goNight", [this] { goNight(); });
}

void lightCycle::goNight() { cycleStarted = true; }

static const TypeRegistrar<lightCycle> regLightCycle("lightCycle");

}  // namespace dusk
