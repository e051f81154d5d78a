#pragma once
#include "app/Options.h"

namespace dusk {
// Runs the game in a window; returns the process exit code.
int runWindowed(const AppOptions& options);
}  // namespace dusk
