#pragma once
#include <filesystem>
#include <optional>

#include "app/Options.h"
#include "platform/scenes/ScenarioScript.h"

namespace dusk {
// Reads and checks the --script file, printing every bad line; fills in the
// scene from its "# scene: NAME" line when --scene is not given.
std::optional<Script> readScriptFile(AppOptions& options);
// A script runs on a fresh prefs store of its own unless --prefs names one, so
// the player's settings neither leak into it nor get changed by it.
class ScratchPrefs {
public:
    explicit ScratchPrefs(AppOptions& options);
    ~ScratchPrefs();
    ScratchPrefs(const ScratchPrefs&) = delete;
    ScratchPrefs& operator=(const ScratchPrefs&) = delete;

private:
    std::filesystem::path dir_;
};
// --headless --script FILE: 0 when every expectation held, 1 when one failed,
// 2 when the script or a scene could not be read.
int runScriptMode(const AppOptions& options);
// --headless --dump-at SECONDS: the state dump as JSON on standard output.
int runDumpMode(const AppOptions& options);
}  // namespace dusk
