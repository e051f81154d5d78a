// A long stretch of the real game scene, headless at 60 frames a second: how
// much real time a simulated run costs, next to the game time it covers.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dusk {
namespace {

void BM_GameSceneTenMinutesHeadless(benchmark::State& state) {
    LogSink::captureOnly(true);
    AppOptions options;
    options.headless = true;
    options.scene = "Game";
    options.prefsFile = "/tmp/dusk-acre-bench-prefs/prefs";
    constexpr double kGameSeconds = 600;
    for (auto _ : state) {
        std::string error;
        auto session = startSession(options, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        session->engine->runFor(kGameSeconds, 1.0 / 60.0);
    }
    state.counters["game_s"] = kGameSeconds;
    state.counters["frames"] = kGameSeconds * 60;
}
BENCHMARK(BM_GameSceneTenMinutesHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same ten minutes of the frame loop with nothing in the scene.
void BM_BareEngineTenMinutesHeadless(benchmark::State& state) {
    LogSink::captureOnly(true);
    constexpr double kGameSeconds = 600;
    for (auto _ : state) {
        Engine engine;
        engine.runFor(kGameSeconds, 1.0 / 60.0);
    }
    state.counters["game_s"] = kGameSeconds;
    state.counters["frames"] = kGameSeconds * 60;
}
BENCHMARK(BM_BareEngineTenMinutesHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dusk

BENCHMARK_MAIN();
