// A long pause of the process (debugger, dragged window, sleeping laptop) costs one
// capped frame and at most 17 fixed steps; the frames after it are ordinary again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/Harness.h"

namespace dusk {
namespace {

// Fixed steps taken in each frame.
struct StepsPerFrame : System {
    std::vector<int> perFrame;
    long frame = -1;
    void fixedStep(Engine& e) override {
        if (e.time().frameCount() != frame) {
            frame = e.time().frameCount();
            perFrame.resize(static_cast<size_t>(frame) + 1, 0);
        }
        ++perFrame[static_cast<size_t>(frame)];
    }
    int at(long f) const { return f < static_cast<long>(perFrame.size()) ? perFrame[static_cast<size_t>(f)] : 0; }
};
const SystemRegistrar<StepsPerFrame> kStepsPerFrame("test-steps-per-frame", 1001);

struct StallCase {
    double pause;
    float timeScale;
    int stepsInStall;  // fixed steps the stalled frame takes
};

inline void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.pause << " s pause at time scale " << c.timeScale;
}

class Stall : public ::testing::TestWithParam<StallCase> {};

TEST_P(Stall, OneCappedFrameThenOrdinaryFrames) {
    const StallCase c = GetParam();
    test::Harness h(1.0 / 60.0);
    h.engine->time().setTimeScale(c.timeScale);
    h.frames(120);
    auto* steps = h.engine->system<StepsPerFrame>();
    ASSERT_NE(steps, nullptr);
    const double clockBefore = h.engine->time().time();

    h.engine->frame(c.pause);
    const long stalled = h.engine->time().frameCount();
    EXPECT_NEAR(h.engine->time().deltaTime(), std::min(c.pause, 1.0 / 3.0) * c.timeScale, 1e-6);
    EXPECT_NEAR(h.engine->time().time() - clockBefore, std::min(c.pause, 1.0 / 3.0) * c.timeScale, 1e-9)
        << "the game clock skips at most a third of a second";
    EXPECT_NEAR(h.engine->time().realtime(), 2.0 + c.pause, 1e-6) << "real time counts the whole pause";
    EXPECT_LE(steps->at(stalled), 17);
    EXPECT_GE(steps->at(stalled), c.stepsInStall - 1);
    EXPECT_LE(steps->at(stalled), c.stepsInStall + 1);
    EXPECT_LT(h.engine->time().fixedAccumulator, Time::kFixedStep) << "no debt carried into the next frames";

    // No spiral: every frame after the pause takes the steps an ordinary frame takes.
    h.frames(60);
    const double perFrame = c.timeScale / 60.0 / Time::kFixedStep;
    int total = 0;
    for (long f = stalled + 1; f <= stalled + 60; ++f) {
        EXPECT_LE(steps->at(f), static_cast<int>(perFrame) + 1) << "frame " << f - stalled << " after the pause";
        total += steps->at(f);
    }
    EXPECT_NEAR(total, 60 * perFrame, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Pauses, Stall,
                         ::testing::Values(StallCase{0.1, 1, 5}, StallCase{1.0, 1, 17}, StallCase{10.0, 1, 17},
                                           StallCase{10.0, 0.5f, 8}, StallCase{10.0, 0, 0}));

}  // namespace
}  // namespace dusk
