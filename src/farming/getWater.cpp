#include "farming/getWater.h"

namespace dusk {

static const TypeRegistrar<getWater> reggetWater("getWater");

}  // namespace dusk
