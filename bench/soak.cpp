// The soak: the bot plays the game scene over and over in one process (escaping, dying and
// starting again as a player's retry does: the scene loaded anew, a new seed), for a number of
// simulated hours. Built plain for `make test`'s short run and with the address and
// undefined-behaviour sanitizers by scripts/soak for the long one, where any report ends the
// run. Resident memory is read after the warm-up runs and at the end; it must not grow past 1.05x.
//
//   soak [--hours H] [--warmup RUNS] [--seed N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Bot.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/SceneList.h"

namespace {
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace dusk;
    double hours = 0.2;
    int warmup = 2;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--hours") == 0) hours = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--warmup") == 0) warmup = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    LogSink::captureOnly(true);
    AppOptions options;
    options.headless = true;
    options.scene = "Game";
    options.seed = seed;
    const ScratchPrefs scratch(options);
    std::string error;
    auto session = startSession(options, error);
    if (!session) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    Engine& engine = *session->engine;
    const auto started = std::chrono::steady_clock::now();
    double gameSeconds = 0;
    long warmKb = -1;
    int runs = 0, escaped = 0, died = 0;
    while (gameSeconds < hours * 3600) {
        if (runs > 0) {
            // Again from the start, as after a death or an escape: the scene anew, another seed.
            engine.random().setSeed(seed + static_cast<unsigned>(runs));
            if (!engine.scenes().loadNow("Game")) {
                std::fprintf(stderr, "soak: the game scene would not load again\n");
                return 2;
            }
        }
        Bot bot(nullptr);
        engine.addInputSource(&bot);
        while (!bot.finished() && !engine.quitRequested()) engine.frame(1.0 / 60.0);
        engine.removeInputSource(&bot);
        if (engine.quitRequested()) break;
        gameSeconds += bot.gameTime();
        (bot.exitCode() == 0 ? escaped : died)++;
        ++runs;
        LogSink::clear();  // the captured log is the test's, not a leak of the game's
        const long kb = residentKb();
        if (runs == warmup) warmKb = kb;
        std::printf("run %d: %s after %.0f s; %.2f game hours so far; resident %.1f MB\n", runs,
                    bot.exitCode() == 0 ? "escaped" : "died", bot.gameTime(), gameSeconds / 3600, kb / 1024.0);
        std::fflush(stdout);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long endKb = residentKb();
    std::printf("soak: %d runs (%d escaped, %d died), %.2f game hours in %.0f s of wall time (%.0fx)\n", runs, escaped,
                died, gameSeconds / 3600, wall, wall > 0 ? gameSeconds / wall : 0.0);
    if (warmKb > 0) {
        const double ratio = static_cast<double>(endKb) / static_cast<double>(warmKb);
        std::printf("soak: resident memory %.1f MB after the warm-up, %.1f MB at the end (%.3fx)\n", warmKb / 1024.0,
                    endKb / 1024.0, ratio);
        if (ratio > 1.05) {
            std::printf("soak: FAILED: resident memory grew past 1.05x of the warm-up\n");
            return 1;
        }
    }
    return runs > 0 ? 0 : 1;
}
