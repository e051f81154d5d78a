/*
 * Runs the game without a player at the controls, in one of two ways: by a script whose
 * expectations decide the exit code, or for a set time followed by a state dump. Script mode first
 * merges the script's header into a copy of the options, then points that copy at a temporary
 * prefs store, and only then starts the session, which reads the result. Problems go to standard
 * error and the report or dump to standard output.
 */
#include "app/ScriptRunner.h"

#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Session.h"
#include "platform/core/ReadFile.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/StateDump.h"

namespace dusk {
namespace {

// Scene files that failed along the way (already logged) make it a data error.
int sceneErrorsCode(const Session& s) { return s.sceneErrors->empty() ? 0 : 2; }

}  // namespace

// Changes options in place, so it has to run before anything that reads the scene, frame time,
// seed or ads settings.
std::optional<Script> readScriptFile(AppOptions& options) {
    if (options.dumpAt) {
        std::fprintf(stderr, "dusk-acre: --dump-at and --script do not go together (use print steps)\n");
        return std::nullopt;
    }
    std::string text, why;
    if (readFileText(options.script, text, why) != ReadResult::Ok) {
        std::fprintf(stderr, "dusk-acre: script: %s\n", why.c_str());
        return std::nullopt;
    }
    std::vector<std::string> errors;
    auto script = parseScript(text, options.script, errors);
    if (!script) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return std::nullopt;
    }
    // The header fills in what the command line left out.
    if (options.scene.empty()) options.scene = script->scene;
    // Last resort, after the command line and the script's header both left the scene empty.
    if (options.scene.empty()) options.scene = "Game";
    // frameTime has a usable default, so its value cannot show whether it was given; the flag
    // does.
    if (!options.frameTimeGiven && script->frameTime) options.frameTime = *script->frameTime;
    if (!options.seed && script->seed) options.seed = script->seed;
    if (options.adsConfig.empty() && !script->adsConfig.empty()) {
        // Beside the script, like the script's other files.
        const std::filesystem::path p(script->adsConfig);
        // For a script at "tests/a.txt", "ads.json" becomes "tests/ads.json", whatever the working
        // directory is.
        options.adsConfig =
            p.is_absolute() ? p.string() : (std::filesystem::path(options.script).parent_path() / p).string();
    }
    return script;
}

ScratchPrefs::ScratchPrefs(AppOptions& options) {
    if (!options.prefsFile.empty()) return;
    // mkdtemp overwrites the six X characters in place, hence a writable string of our own.
    std::string templ = (std::filesystem::temp_directory_path() / "dusk-script-XXXXXX").string();
    if (!mkdtemp(templ.data())) return;
    // Set only once the directory exists, so the destructor removes nothing but what was made
    // here.
    dir_ = templ;
    options.prefsFile = (dir_ / "prefs").string();
}

ScratchPrefs::~ScratchPrefs() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of a
    // destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

int runScriptMode(const AppOptions& options) {
    // Both readScriptFile and ScratchPrefs write to the options, and the caller's are const.
    AppOptions o = options;
    auto script = readScriptFile(o);
    if (!script) return 2;
    // Declared before the session, so it is destroyed after it and the directory outlasts the
    // session's use.
    const ScratchPrefs scratch(o);
    std::string error;
    auto session = startSession(o, error, [&](Session& s) { applyScriptSetup(*s.engine, *script); });
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    const ScriptResult r = runScript(*session->engine, *script, o.frameTime, std::cout);
    std::cout.flush();
    // Saves before the exit code is chosen, so a failed script still saves. Scene errors outrank
    // failed expectations, and those outrank a failed save.
    const bool saved = saveAtExit(*session);
    if (const int code = sceneErrorsCode(*session)) return code;
    if (r.failures > 0) return 1;
    return saved ? 0 : kExitSaveFailed;
}

// dumpAt must hold a value; it is read without a test.
int runDumpMode(const AppOptions& options) {
    std::string error;
    auto session = startSession(options, error);
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    session->engine->runFor(*options.dumpAt, options.frameTime);
    // Checked before printing, so after a scene error no dump reaches standard output.
    if (const int code = sceneErrorsCode(*session)) return code;
    std::cout << dumpText(dumpState(*session->engine)) << "\n";
    return 0;
}

}  // namespace dusk
