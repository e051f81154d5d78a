#include "platform/core/Component.h"

#include <typeindex>

#include "platform/core/Engine.h"

namespace dusk {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    refreshActive();
}

std::string Component::typeName() const {
    if (const TypeInfo* t = TypeRegistry::find(std::type_index(typeid(*this)))) return t->name;
    return typeid(*this).name();
}

void Component::refreshActive() {
    if (!owner_ || !Engine::exists()) return;
    Engine& e = Engine::current();
    if (e.batchDepth_ > 0) {
        e.pendingActivation_.emplace_back(this);
        return;
    }
    const bool now = isActiveAndEnabled();
    if (now == wasActive_) return;
    wasActive_ = now;
    if (now) {
        if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->awoken_) e.wake(b);
        onEnable();
    } else {
        onDisable();
    }
}

Behaviour::~Behaviour() {
    for (auto& s : sequences_) {
        s->owner = nullptr;
        s->kill();
    }
    for (auto& a : invokes_) *a = false;
}

void Behaviour::onAttach() {}

void Behaviour::onDetach() {
    stopAllSequences();
    for (auto& a : invokes_) *a = false;
    invokes_.clear();
}

void Behaviour::startSequence(Sequence seq) {
    auto h = seq.release();
    if (!h) return;
    auto state = std::make_shared<SequenceState>();
    state->handle = h;
    state->owner = this;
    h.promise().state = state;
    sequences_.push_back(state);
    Engine::current().resume(state);
}

void Behaviour::stopAllSequences() {
    auto list = std::move(sequences_);
    sequences_.clear();
    for (auto& s : list) {
        s->owner = nullptr;
        s->kill();
    }
}

size_t Behaviour::runningSequences() const {
    size_t n = 0;
    for (auto& s : sequences_)
        if (s->alive) ++n;
    return n;
}

InvokeHandle Behaviour::invoke(float seconds, std::function<void()> fn) {
    std::erase_if(invokes_, [](const std::shared_ptr<bool>& a) { return !*a; });
    auto alive = Engine::current().scheduleCall(seconds, std::move(fn));
    invokes_.push_back(alive);
    return InvokeHandle(alive);
}

}  // namespace dusk
