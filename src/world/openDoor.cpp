#include "world/openDoor.h"

namespace dusk {

static const TypeRegistrar<openDoor> regopenDoor("openDoor");

}  // namespace dusk
