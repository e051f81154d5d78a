/*
 * Registers the component type by name during static initialization.
 */
#include "platform/input/TouchControlsHidden.h"

#include "platform/core/Reflect.h"

namespace dusk {
namespace {
const TypeRegistrar<TouchControlsHidden> regTouchControlsHidden("TouchControlsHidden");
}
}  // namespace dusk
