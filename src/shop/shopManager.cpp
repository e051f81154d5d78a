#include "shop/shopManager.h"

namespace dusk {

static const TypeRegistrar<shopManager> regshopManager("shopManager");

}  // namespace dusk
