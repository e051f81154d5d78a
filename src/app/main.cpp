// dusk-acre: the game. Headless with --headless, else in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/Windowed.h"
#include "platform/core/Log.h"

namespace dusk {

// The headless twin: the same game at a fixed frame time, no window, no sound device.
int runHeadless(const AppOptions& options) {
    if (!options.script.empty()) return runScriptMode(options);
    if (options.dumpAt) return runDumpMode(options);
    std::string error;
    auto session = startSession(options, error);
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    const double seconds = options.seconds >= 0 ? options.seconds : 10.0;
    session->engine->runFor(seconds, options.frameTime);
    const bool saved = saveAtExit(*session);
    // A scene that failed to load along the way (logged already) is a data error too.
    if (!session->sceneErrors->empty()) return 2;
    return saved ? 0 : kExitSaveFailed;
}

}  // namespace dusk

int main(int argc, char** argv) {
    using namespace dusk;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "dusk-acre: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (!options->headless) {
        const int rc = runWindowed(*options);
        if (rc >= 0) return rc;
    }
    return runHeadless(*options);
}
