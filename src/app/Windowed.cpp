#include "app/Windowed.h"

#include <cstdio>

namespace dusk {
#ifndef DUSK_HAS_DESKTOP
int runWindowed(const AppOptions&) {
    std::fprintf(stderr, "this build has no window yet: running headless (use --headless to say so)\n");
    return -1;
}
#endif
}  // namespace dusk
