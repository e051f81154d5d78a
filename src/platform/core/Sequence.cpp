#include "platform/core/Sequence.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace dusk {

Sequence Sequence::promise_type::get_return_object() { return Sequence(Handle::from_promise(*this)); }

void SequenceState::kill() {
    alive = false;
    if (owner) {
        std::erase_if(owner->sequences_, [this](const std::shared_ptr<SequenceState>& s) { return s.get() == this; });
        owner = nullptr;
    }
    if (running || !handle) return;  // the resumer destroys it once it suspends
    auto h = handle;
    handle = {};
    h.destroy();  // may drop the last reference to this state: touch nothing after
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto state = h.promise().state;
    if (!state || !state->alive || !Engine::exists()) return;
    Engine::current().schedule(std::move(state), seconds, frameOnly);
}

}  // namespace dusk
