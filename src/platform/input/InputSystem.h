#pragma once
// This frame's input as a system: the sources (desktop devices, touch layer,
// scripts) feed it as the frame starts, and fixed steps mark their bounds so a
// press tested inside them counts in one step only.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"

namespace dusk {

// Something that feeds this frame's input (desktop devices, touch layer, scripts).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(Engine& engine, InputState& input) = 0;
};

class InputSystem final : public System {
public:
    InputState state;
    void addSource(InputSource* source) { sources_.push_back(source); }
    void removeSource(InputSource* source) { std::erase(sources_, source); }

    void frameStart(Engine& engine) override;
    void beginFixedStep(Engine&) override { state.beginFixedStep(); }
    void fixedStepsDone(Engine&) override { state.endFixedSteps(); }

private:
    std::vector<InputSource*> sources_;
};

}  // namespace dusk
