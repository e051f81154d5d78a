// The runtime's own cost: a frame of 1,000 behaviours each running a sequence,
// and contact dispatch for 300 colliders of which 20 move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace dusk {
namespace {

// Builds a populated Engine for each benchmark, then drives it from the state loop: whole frames
// in the first, contact dispatch alone in the second. FrameShare works by scope, starting its
// clock when constructed and writing its counter when destroyed, so it has to be created after the
// setup and destroyed before the engine is.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

class Ticker : public Behaviour {
public:
    float acc = 0;
    int laps = 0;
    void start() override { startSequence(loop()); }
    void update() override { acc += engine().time().deltaTime(); }
    Sequence loop() {
        for (;;) {
            // Waits run from 0.05 s at lap 0 to 0.11 s at lap 6, then repeat. Each Ticker counts
            // from 0, so the delay varies from lap to lap, not from object to object.
            co_await wait(0.05 + (laps % 7) * 0.01);
            ++laps;
        }
    }
};

// Times the loop itself and reports the mean as a percentage of one 60 Hz frame.
class FrameShare {
public:
    explicit FrameShare(benchmark::State& s) : state_(s), start_(std::chrono::steady_clock::now()) {}
    ~FrameShare() {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        const double iters = static_cast<double>(std::max<benchmark::IterationCount>(1, state_.iterations()));
        // 1000 iterations in 500 ms are 0.5 ms each, or 3 percent of a frame.
        state_.counters["pct_of_16.7ms_frame"] = 100.0 * (ms / iters) / kFrameBudgetMs;
    }

private:
    benchmark::State& state_;
    std::chrono::steady_clock::time_point start_;
};

void BM_FrameWith1000SequencedBehaviours(benchmark::State& state) {
    LogSink::captureOnly(true);
    Engine e;
    for (int i = 0; i < 1000; ++i) e.create("T" + std::to_string(i))->addComponent<Ticker>();
    // An untimed frame first, to keep first-frame work out of the figure.
    e.frame(1.0 / 60);
    {
        // The inner block ends the measurement before the engine's teardown begins.
        FrameShare share(state);
        for (auto _ : state) e.frame(1.0 / 60);
    }
}
BENCHMARK(BM_FrameWith1000SequencedBehaviours)->Unit(benchmark::kMicrosecond);

class Listener : public Behaviour {
public:
    int n = 0;
    void onTriggerStay(Collider&) override { ++n; }
};

void BM_ContactsFor300CollidersOf20Move(benchmark::State& state) {
    LogSink::captureOnly(true);
    Engine e;
    for (int i = 0; i < 280; ++i) {
        GameObject* o = e.create("S" + std::to_string(i));
        // A grid of 20 columns and 14 rows, 3 units apart: object 45 sits at x 15, z 6.
        o->localPosition = {float(i % 20) * 3, 0, float(i / 20) * 3};
        auto* c = (i % 3 == 0) ? static_cast<Collider*>(o->addComponent<SphereCollider>())
                               : static_cast<Collider*>(o->addComponent<BoxCollider>());
        c->isTrigger = i % 2 == 0;
        o->addComponent<Listener>();
    }
    std::vector<CharacterMover*> movers;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = e.create("M" + std::to_string(i));
        o->localPosition = {float(i) * 3 + 1.5f, 0, 1.5f};
        movers.push_back(o->addComponent<CharacterMover>());
    }
    float t = 0;
    FrameShare share(state);
    for (auto _ : state) {
        t += 0.02f;
        // Sweeps z between 1.5 and 21.5 while x stays midway between two columns, so the movers
        // keep changing which colliders they are near.
        for (auto* m : movers) m->gameObject()->localPosition.z = 1.5f + 20 * (0.5f + 0.5f * std::sin(t));
        e.physics().dispatchContacts();
    }
}
BENCHMARK(BM_ContactsFor300CollidersOf20Move)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dusk

BENCHMARK_MAIN();
