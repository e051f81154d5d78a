#include "platform/input/InputSystem.h"

namespace dusk {

// After physics (order 1) has cleared resting movers, before every other system.
static const SystemRegistrar<InputSystem> inputSystemReg("input", 2);

void InputSystem::frameStart(Engine& engine) {
    // A source may add or remove sources while it polls.
    for (InputSource* source : std::vector<InputSource*>(sources_)) source->poll(engine, state);
    state.beginFrame();
}

InputState& Engine::input() { return system<InputSystem>()->state; }
void Engine::addInputSource(InputSource* source) { system<InputSystem>()->addSource(source); }
void Engine::removeInputSource(InputSource* source) {
    if (auto* input = system<InputSystem>()) input->removeSource(source);
}

}  // namespace dusk
