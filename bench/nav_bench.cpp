// Walkable-area map costs on a game-size farm: the build at scene load, the
// rebuild after a gate opens, and 25 path agents per fixed step. Each figure
// is also printed as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"

namespace dusk {
namespace {

// Sets up a Farm per benchmark and times chosen calls on its NavSurface by hand. Each pass takes a
// Clock reading, runs the work, and gives the same duration to SetIterationTime, in seconds, and
// to a list of samples in ms that report turns into percentiles. Work outside the two clock
// readings, such as closing the gate again, therefore costs nothing in the figures. The agent
// cases build the surface before they add agents and step them.
constexpr double kFrameMs = 1000.0 / 60.0;

// About 120 x 80 units: fences with two gates, a cabin, and a few hundred trees, rocks and crops.
struct Farm {
    std::unique_ptr<Engine> engine;
    NavSurface* surface = nullptr;
    GameObject* gate = nullptr;
    std::vector<NavAgent*> agents;
    // Fixed seed, so one program lays out the same farm each time. Obstacles, agents and later
    // destinations draw from this one generator, so an extra draw anywhere shifts what follows.
    std::mt19937 rng{1234};

    Farm() {
        LogSink::captureOnly(true);
        engine = std::make_unique<Engine>();
        surface = engine->create("Ground")->addComponent<NavSurface>();
        surface->size = {120, 80};
        auto box = [&](Vec3 at, Vec3 size, float yaw = 0) {
            GameObject* o = engine->create("Box");
            o->setPosition(at);
            o->localEulerAngles.y = yaw;
            o->addComponent<BoxCollider>()->size = size;
            return o;
        };
        // A fence splitting the farm, with one gate, and a second fence with another.
        box({20, 0, -23}, {0.5f, 2, 34});
        box({20, 0, 23}, {0.5f, 2, 34});
        // Fills z -6 to 6, exactly the opening between the fence halves, which cover -40 to -6 and
        // 6 to 40.
        gate = box({20, 0, 0}, {0.5f, 2, 12});
        box({-30, 0, 15}, {40, 2, 0.5f});
        // Starts at x -8 while the piece before it ends at x -10, which leaves a permanent gap 2
        // units wide.
        box({-5, 0, 15}, {6, 2, 0.5f});
        box({-40, 0, -20}, {10, 3, 8});  // cabin
        // Centres stay at least 2 units inside the edges of the 120 x 80 ground.
        std::uniform_real_distribution<float> x(-58, 58), z(-38, 38), s(0.5f, 3), yaw(0, 180);
        for (int i = 0; i < 300; ++i) {
            Vec3 at{x(rng), 0, z(rng)};
            // Anything within 3 units of the fence line moves to its far side: x 18 becomes 24 and
            // x 22 becomes 28, so no centre ends up closer than 3.
            if (std::abs(at.x - 20) < 3) at.x += 6;  // keep the gate's lane clear
            // One in three is a round tree, giving 100 spheres and 200 turned boxes.
            if (i % 3 == 0) {
                GameObject* o = engine->create("Tree");
                o->setPosition(at);
                o->addComponent<SphereCollider>()->radius = s(rng) * 0.4f;
            } else {
                box(at, {s(rng), 2, s(rng)}, yaw(rng));
            }
        }
    }
    void addAgents(int n) {
        std::uniform_real_distribution<float> x(-55, 55), z(-35, 35);
        for (int i = 0; i < n; ++i) {
            GameObject* o = engine->create("Agent");
            o->setPosition({x(rng), 0, z(rng)});
            auto* a = o->addComponent<NavAgent>();
            a->speed = 6;
            a->setDestination({x(rng), 0, z(rng)});
            agents.push_back(a);
        }
    }
    Vec3 randomPoint() {
        std::uniform_real_distribution<float> x(-55, 55), z(-35, 35);
        return {x(rng), 0, z(rng)};
    }
};

// Nearest-rank percentile on a sorted copy, so the caller's samples keep their order. For 30
// samples, p 0.99 gives 0.99 * 29 + 0.5 = 29.21, index 29, which is the slowest one; for 3000 it
// is index 2969. Needs at least one sample, as size() - 1 wraps round on an empty list.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void report(benchmark::State& state, const std::vector<double>& ms, const char* what) {
    const double p50 = percentile(ms, 0.5), p99 = percentile(ms, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["p99_frame_%"] = 100 * p99 / kFrameMs;
    std::printf("%-32s p50 %.3f ms  p99 %.3f ms  = %.2f%% of a 16.7 ms frame (p99)\n", what, p50, p99,
                100 * p99 / kFrameMs);
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void BM_BuildGameMap(benchmark::State& state) {
    Farm farm;
    // The first argument is in hundredths of a unit, so 25 means a cell of 0.25. A 0 in either
    // argument keeps the surface's own setting.
    if (state.range(0)) farm.surface->cellSize = state.range(0) / 100.f;
    if (state.range(1)) farm.surface->tileCells = static_cast<int>(state.range(1));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool ok = farm.surface->build();
        const double t = msSince(t0);
        benchmark::DoNotOptimize(ok);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["tiles"] = farm.surface->tileCount();
    state.counters["tile_builds"] = farm.surface->lastTilesRebuilt();
    state.counters["obstacles"] = static_cast<double>(farm.surface->obstacleCount());
    report(state, ms, "build 120x80, ~300 obstacles");
}
BENCHMARK(BM_BuildGameMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Args({0, 0});

void BM_RebuildAfterGateOpens(benchmark::State& state) {
    Farm farm;
    farm.surface->build();
    std::vector<double> ms;
    int tiles = 0;
    for (auto _ : state) {
        // The gate changes before the clock starts, so the sample holds the rebuild alone.
        farm.gate->setActive(false);
        const auto t0 = Clock::now();
        farm.surface->rebuild();
        const double t = msSince(t0);
        // Read here because the rebuild that closes the gate would replace the count.
        tiles = farm.surface->lastTilesRebuilt();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        farm.gate->setActive(true);  // closing again is not timed
        // Puts the closed gate back into the map, so each pass starts from the same state.
        farm.surface->rebuild();
    }
    state.counters["tiles_rebuilt"] = tiles;
    report(state, ms, "rebuild after one gate opens");
}
BENCHMARK(BM_RebuildAfterGateOpens)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// Agents wander: a fresh destination each time one arrives (planning is part of the cost).
void BM_25AgentsFixedStep(benchmark::State& state) {
    Farm farm;
    farm.surface->build();
    farm.addAgents(25);
    const float dt = static_cast<float>(Time::kFixedStep);
    // Five untimed steps let the agents get under way before sampling starts.
    for (int i = 0; i < 5; ++i) farm.surface->stepAgents(farm.agents, dt);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // An agent still waiting for a path keeps its destination; the others get a new one within
        // 0.5 units of arrival.
        for (auto* a : farm.agents)
            if (!a->pathPending() && a->remainingDistance() < 0.5f) a->setDestination(farm.randomPoint());
        farm.surface->stepAgents(farm.agents, dt);
        const double t = msSince(t0);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    report(state, ms, "25 agents wandering, per step");
}
BENCHMARK(BM_25AgentsFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Every agent chases one moving target, re-aimed every step (the clown and the ghoul do this).
void BM_25AgentsChasingFixedStep(benchmark::State& state) {
    Farm farm;
    farm.surface->build();
    farm.addAgents(25);
    const float dt = static_cast<float>(Time::kFixedStep);
    Vec3 target{-50, 0, 0};
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        // Moves 0.05 units a step from x -50 to 49.95, then jumps back after 2000 steps. At step
        // 1400 it is at x 20, right on the closed gate.
        target.x = -50 + static_cast<float>(i++ % 2000) * 0.05f;  // walks across the farm
        const auto t0 = Clock::now();
        // Inside the timed part, so the cost of re-aiming 25 agents counts towards the step.
        for (auto* a : farm.agents) a->setDestination(target);
        farm.surface->stepAgents(farm.agents, dt);
        const double t = msSince(t0);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    report(state, ms, "25 agents chasing, per step");
}
BENCHMARK(BM_25AgentsChasingFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace dusk

BENCHMARK_MAIN();
