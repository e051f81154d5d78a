/*
 * Tracks when components become active, runs the sequences and delayed calls of behaviours, and
 * turns the use of an empty reference into a readable log line. Activation goes through
 * refreshActive, which reports only changes and waits while the engine batches. Sequences and
 * delayed calls share their state with the engine's timers, which skip what is no longer alive.
 * RunningScope records whose code is running, and the report starts its search there.
 */
#include "platform/core/Component.h"

#include <set>
#include <string>
#include <typeindex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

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

// wasActive_ holds the last state reported, so onEnable and onDisable alternate however often this
// is called. During a batch the component is only queued, and endBatch() calls again.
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
        // The first activation runs awake() before onEnable(); a behaviour created disabled or
        // hidden wakes only when it is first shown.
        if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->awoken_) e.wake(b);
        onEnable();
    } else {
        onDisable();
    }
}

Behaviour::~Behaviour() {
    // kill() takes a sequence out of its owner's list, so the owner is cleared first to keep this
    // loop's list unchanged.
    for (auto& s : sequences_) {
        s->owner = nullptr;
        s->kill();
    }
    // The timer holds the same flag; once it is false, runTimers() skips the call.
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
    // Listed before the first resume, because a sequence without waits finishes inside it and must
    // already be there to be removed.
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

namespace {
Behaviour*& running() {
    static Behaviour* b = nullptr;
    return b;
}
}  // namespace

Behaviour* runningBehaviour() { return running(); }

namespace {
// Finds the reference field a use came from: by the Ref's address, or else the
// first empty reference of the type.
class RefFinder final : public NullFieldVisitor {
public:
    RefFinder(const void* address, const std::type_info& type) : address_(address), type_(type) {}
    std::string found;
    void visit(const char* n, FieldRef f) override {
        if (auto** v = std::get_if<Ref<GameObject>*>(&f)) check(n, *v, typeid(GameObject), (*v)->get() == nullptr);
        if (auto** slot = std::get_if<ComponentRefSlot*>(&f))
            check(n, (*slot)->address(), (*slot)->type(), (*slot)->get() == nullptr);
        if (auto** list = std::get_if<ListSlot*>(&f)) {
            for (size_t i = 0; i < (*list)->size() && found.empty(); ++i) {
                // Elements have no name of their own, so the third element of "doors" is reported
                // as doors[2].
                prefix_ = std::string(n) + "[" + std::to_string(i) + "]";
                (*list)->visitElement(i, *this, n);
            }
            prefix_.clear();
        }
    }

private:
    void check(const char* n, const void* at, const std::type_info& t, bool empty) {
        if (!found.empty()) return;
        // A known address identifies one field exactly; without it the result is a guess, the
        // first empty reference of that type in visiting order.
        const bool match = address_ ? at == address_ : (empty && t == type_);
        if (match) found = prefix_.empty() ? n : prefix_;
    }
    const void* address_;
    const std::type_info& type_;
    std::string prefix_;
};

std::string fieldOf(Component& c, const void* address, const std::type_info& type) {
    RefFinder f(address, type);
    c.reflect(f);
    return f.found;
}

void report(const void* address, const std::type_info& type) {
    // Once per field: a missing reference used every frame would otherwise flood the log.
    static std::set<std::string> reported;
    Component* owner = runningBehaviour();
    std::string field = owner ? fieldOf(*owner, address, type) : std::string();
    if (field.empty() && address && Engine::exists()) {
        // A reference held by another component than the one running (rare): look everywhere.
        for (const auto& o : Engine::current().allObjects()) {
            for (const auto& c : o->components())
                if (!(field = fieldOf(*c, address, type)).empty()) {
                    owner = c.get();
                    break;
                }
            if (!field.empty()) break;
        }
    }
    std::string line;
    // A found field implies a non-null owner: it came from the running behaviour, or the search
    // above set one.
    if (!field.empty() && owner->gameObject()) {
        line = "object \"" + owner->gameObject()->path() + "\", component \"" + owner->typeName() + "\", field \"" +
               field + "\": the reference (" + readableTypeName(type) +
               ") is empty: nothing set in the scene, or its object was destroyed; ignored";
    } else {
        line = "an empty reference to " + readableTypeName(type) + " was used";
        if (owner && owner->gameObject())
            line += " by component \"" + owner->typeName() + "\" on object \"" + owner->gameObject()->path() + "\"";
        line += "; ignored";
    }
    if (Engine::exists() ? Engine::current().firstTime(line) : reported.insert(line).second) log(line);
}
}  // namespace

void reportEmptyRef(const std::type_info& type) { report(nullptr, type); }
void reportEmptyRef(const void* address, const std::type_info& type) { report(address, type); }
// Keeping the previous value lets scopes nest: when awake() runs inside another behaviour's
// update(), that one is current again afterwards.
RunningScope::RunningScope(Behaviour* b) : previous_(running()) { running() = b; }
RunningScope::~RunningScope() { running() = previous_; }

InvokeHandle Behaviour::invoke(float seconds, std::function<void()> fn) {
    // Flags turn false once a call has run or been cancelled; dropping them here keeps the list
    // from growing with every invoke.
    std::erase_if(invokes_, [](const std::shared_ptr<bool>& a) { return !*a; });
    Ref<Behaviour> self(this);
    auto alive = Engine::current().scheduleCall(seconds, [self, fn = std::move(fn)] {
        const RunningScope scope(self.get());
        fn();
    });
    invokes_.push_back(alive);
    return InvokeHandle(alive);
}

}  // namespace dusk
