#include "menus/closet.h"

namespace dusk {

static const TypeRegistrar<closet> regcloset("closet");

}  // namespace dusk
