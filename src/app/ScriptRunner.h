#pragma once
#include "app/Options.h"

namespace dusk {
// --headless --script FILE: 0 when every expectation held, 1 when one failed,
// 2 when the script or a scene could not be read.
int runScriptMode(const AppOptions& options);
// --headless --dump-at SECONDS: the state dump as JSON on standard output.
int runDumpMode(const AppOptions& options);
}  // namespace dusk
