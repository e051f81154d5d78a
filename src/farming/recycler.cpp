#include "farming/recycler.h"

namespace dusk {

static const TypeRegistrar<recycler> regrecycler("recycler");

}  // namespace dusk
