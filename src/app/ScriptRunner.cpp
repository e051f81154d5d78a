#include "app/ScriptRunner.h"

#include <cctype>
#include <cstdio>
#include <iostream>

#include "app/Session.h"
#include "platform/core/ReadFile.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/StateDump.h"

namespace dusk {
namespace {

// "# scene: NAME" on the first line names the scene when --scene does not.
std::string sceneLine(const std::string& text) {
    const std::string first = text.substr(0, text.find('\n'));
    const std::string tag = "# scene:";
    if (first.rfind(tag, 0) != 0) return {};
    std::string name = first.substr(tag.size());
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

// Scene files that failed along the way (already logged) make it a data error.
int sceneErrorsCode(const Session& s) { return s.sceneErrors->empty() ? 0 : 2; }

}  // namespace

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
    if (options.scene.empty()) options.scene = sceneLine(text);
    if (options.scene.empty()) options.scene = "Game";
    return script;
}

int runScriptMode(const AppOptions& options) {
    AppOptions o = options;
    auto script = readScriptFile(o);
    if (!script) return 2;
    std::string error;
    auto session = startSession(o, error);
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    const ScriptResult r = runScript(*session->engine, *script, o.frameTime, std::cout);
    std::cout.flush();
    const bool saved = saveAtExit(*session);
    if (const int code = sceneErrorsCode(*session)) return code;
    if (r.failures > 0) return 1;
    return saved ? 0 : kExitSaveFailed;
}

int runDumpMode(const AppOptions& options) {
    std::string error;
    auto session = startSession(options, error);
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    session->engine->runFor(*options.dumpAt, options.frameTime);
    if (const int code = sceneErrorsCode(*session)) return code;
    std::cout << dumpText(dumpState(*session->engine)) << "\n";
    return 0;
}

}  // namespace dusk
