/*
 * Registers the oilBar type by name; its behaviour is inline.
 */
#include "world/oilBar.h"

namespace dusk {

static const TypeRegistrar<oilBar> regoilBar("oilBar");

}  // namespace dusk
