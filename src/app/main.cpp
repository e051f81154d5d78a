// dusk-acre: the game. Headless with --headless, else in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/Windowed.h"
#include "platform/core/Log.h"
#include "platform/scenes/ArtTools.h"
#include "platform/scenes/SceneFile.h"

namespace dusk {

// --contact-sheet and --render-sound: our art to a file, with what a reviewer needs to judge it.
int runArtTool(const AppOptions& options) {
    std::string error;
    if (!options.contactSheet.empty()) {
        RgbaImage sheet;
        std::vector<std::string> problems;
        if (!buildContactSheet(assetsDir(), sheet, problems, error) ||
            !writeBytes(options.contactSheet, encodePng(sheet), error)) {
            std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
            return 2;
        }
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::printf("%s: %dx%d\n", options.contactSheet.c_str(), sheet.width, sheet.height);
        return 0;
    }
    std::vector<float> samples;
    int rate = 0;
    if (!renderNamedSound(assetsDir(), options.soundName, samples, rate, error) ||
        !writeBytes(options.soundOut, encodeWav(samples, rate), error)) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    const SoundFigures f = measureSound(samples, rate);
    std::printf("%s: %.3f s, peak %.1f dBFS, RMS %.1f dBFS, %d clipped, loop jump %.3f\n", options.soundName.c_str(),
                f.seconds, f.peakDb, f.rmsDb, f.clipped, f.loopJump);
    return 0;
}

// The headless twin: the same game at a fixed frame time, no window, no sound device.
int runHeadless(const AppOptions& options) {
    if (options.bot) return runBotHeadless(options);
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
    if (!options->contactSheet.empty() || !options->soundName.empty()) return runArtTool(*options);
    if (!options->headless) {
        const int rc = runWindowed(*options);
        if (rc >= 0) return rc;
    }
    return runHeadless(*options);
}
