#pragma once
// The one clock. Frame time = min(real elapsed, 1/3 s) x time scale; the game
// clock is scaled time since the scene started. Inside a fixed step,
// deltaTime() reads the fixed step.
namespace dusk {

class Time {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxFrame = 1.0 / 3.0;

    float deltaTime() const { return static_cast<float>(inFixedStep ? kFixedStep : delta); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta); }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    // Scaled seconds since the scene started.
    double time() const { return clock; }
    // Unscaled seconds since the engine started (scripts are timed by it).
    double realtime() const { return unscaledClock; }
    float timeScale() const { return scale; }
    void setTimeScale(float s) { scale = s < 0 ? 0 : s; }
    long frameCount() const { return frames; }

    // Maintained by the frame loop.
    double delta = 0;
    double unscaledDelta = 0;
    double clock = 0;
    double unscaledClock = 0;
    double fixedAccumulator = 0;
    float scale = 1;
    long frames = 0;
    bool inFixedStep = false;
};

}  // namespace dusk
