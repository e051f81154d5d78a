#pragma once
#include <optional>

#include "app/Options.h"
#include "platform/scenes/ScenarioScript.h"

namespace dusk {
// Reads and checks the --script file, printing every bad line; fills in the
// scene from its "# scene: NAME" line when --scene is not given.
std::optional<Script> readScriptFile(AppOptions& options);
// --headless --script FILE: 0 when every expectation held, 1 when one failed,
// 2 when the script or a scene could not be read.
int runScriptMode(const AppOptions& options);
// --headless --dump-at SECONDS: the state dump as JSON on standard output.
int runDumpMode(const AppOptions& options);
}  // namespace dusk
