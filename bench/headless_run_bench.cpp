// A long stretch of the real game scene, headless at 60 frames a second: how
// much real time a simulated run costs, next to the game time it covers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Bot.h"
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

// A whole run of the bot (start to escape or death) on the game scene: game seconds per wall
// second over the run, and the cost of one frame (its fixed steps included) at the median and
// the 99th percentile. The scene is loaded before the clock starts.
void BM_BotWholeRunHeadless(benchmark::State& state) {
    LogSink::captureOnly(true);
    AppOptions options;
    options.headless = true;
    options.scene = "Game";
    options.prefsFile = "/tmp/dusk-acre-bench-prefs/bot-prefs";
    std::vector<double> frameMs;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        auto session = startSession(options, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine& engine = *session->engine;
        Bot bot(nullptr);
        engine.addInputSource(&bot);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (!bot.finished() && !engine.quitRequested()) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.frame(1.0 / 60.0);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += bot.gameTime();
        state.PauseTiming();
        engine.removeInputSource(&bot);
        session.reset();
        state.ResumeTiming();
    }
    std::sort(frameMs.begin(), frameMs.end());
    auto at = [&](double q) {
        return frameMs.empty() ? 0.0 : frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * frameMs.size()))];
    };
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["frame_p50_us"] = at(0.5) * 1000;
    state.counters["frame_p99_us"] = at(0.99) * 1000;
    state.counters["frame_max_us"] = frameMs.empty() ? 0 : frameMs.back() * 1000;
}
BENCHMARK(BM_BotWholeRunHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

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
