#include "world/lantern.h"

namespace dusk {

static const TypeRegistrar<lantern> reglantern("lantern");

}  // namespace dusk
