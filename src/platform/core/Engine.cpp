/*
 * Owns the game objects and systems and drives them through each frame: devices, fixed steps,
 * behaviours, timers, animation and late work, then frameEnd. While stepDepth_ is above zero,
 * destroy() only queues, and endStep() frees the queue once the depth is back at zero, so handlers
 * can destroy what is still being walked. Batches likewise put off activation until a cloned tree
 * is complete. Sequences and delayed calls share one timer queue on the scaled clock.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <variant>

#include "platform/core/Log.h"

namespace dusk {
namespace {
// Set before the systems are made and cleared after they are gone, so both their constructors and
// destructors can use current().
Engine* gCurrent = nullptr;

std::vector<SystemFactory>& systemFactories() {
    static std::vector<SystemFactory> f;
    return f;
}

// Tolerance for comparing the clock with due times built from float waits.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// A name already taken is ignored. The stable sort keeps systems of equal order in registration
// order, and an engine that already exists does not gain the new system.
void registerSystem(SystemFactory factory) {
    auto& f = systemFactories();
    for (auto& existing : f)
        if (existing.name == factory.name) return;
    f.push_back(std::move(factory));
    std::stable_sort(f.begin(), f.end(),
                     [](const SystemFactory& a, const SystemFactory& b) { return a.order < b.order; });
}

Engine::Engine() {
    assert(!gCurrent && "one engine at a time");
    gCurrent = this;
    for (auto& f : systemFactories()) systems_.push_back(f.make(*this));
}

size_t Engine::nextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::~Engine() {
    destroying_ = true;
    systemSlots_.clear();
    // Children go with their roots; destroy everything while systems still exist.
    for (auto& o : objects_)
        if (!o->parent()) doomed_.emplace_back(o.get());
    // At depth zero destroy() acts at once; above zero it would queue a component again and
    // endStep() would not end.
    stepDepth_ = 0;
    endStep();
    while (!timers_.empty()) timers_.pop();
    objects_.clear();
    systems_.clear();
    gCurrent = nullptr;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine");
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::create(std::string name, GameObject* parent) {
    auto o = std::unique_ptr<GameObject>(new GameObject());
    o->name = std::move(name);
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent) raw->setParent(parent);
    return raw;
}

// refreshActive() comes last because it may run awake() and onEnable(), which then find the
// component registered and listed.
void Engine::componentAttached(Component* c) {
    if (c->movesAsBody()) ++c->owner_->bodies_;
    c->onAttach();
    if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours_.add(b);
    c->refreshActive();
}

void Engine::componentDetaching(Component* c) {
    // onDisable() runs only if onEnable() was reported, and before onDetach(), so it still sees
    // the component attached.
    if (c->wasActive_) {
        c->wasActive_ = false;
        c->onDisable();
    }
    c->onDetach();
    if (c->movesAsBody()) --c->owner_->bodies_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours_.remove(b);
}

void Engine::wake(Behaviour* b) {
    b->awoken_ = true;
    // A behaviour that destroys its own object at creation must outlive the attach that woke it.
    ++stepDepth_;
    {
        const RunningScope scope(b);
        b->awake();
    }
    --stepDepth_;
}

void Engine::beginBatch() { ++batchDepth_; }

void Engine::endBatch() {
    // Only the outermost end flushes, and an unmatched call does nothing. The pending entries are
    // Refs, so a component destroyed in the meantime is skipped, and one queued twice finds no
    // change the second time.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    for (auto& r : pending)
        if (Component* c = r.get()) c->refreshActive();
}

void Engine::activateNow(GameObject* object) {
    if (!object) return;
    for (auto& c : object->components_) c->refreshActive();
    for (GameObject* ch : object->children_) activateNow(ch);
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->destroyPending()) return;
    if (delay > 0) {
        Ref<GameObject> ref(object);
        scheduleCall(delay, [this, ref] {
            if (GameObject* o = ref.get()) destroy(o);
        });
        return;
    }
    if (inStep()) {
        std::vector<GameObject*> stack{object};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Marks the whole subtree doomed but leaves destroyPending_ clear, because endStep()
            // skips objects that have it set.
            o->doomed_ = true;
            for (GameObject* ch : o->children_) stack.push_back(ch);
        }
        doomed_.emplace_back(object);
        return;
    }
    destroyNow(object);
}

void Engine::destroy(Component* component) {
    if (!component) return;
    if (inStep()) {
        doomedComponents_.emplace_back(component);
        return;
    }
    GameObject* o = component->gameObject();
    componentDetaching(component);
    std::erase_if(o->components_, [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

void Engine::destroyNow(GameObject* object) {
    // Collect the subtree, deepest first.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{object};
    // Parents enter the order before their children, so walking it backwards goes children first:
    // A with children B and C, and D under B, gives A, C, B, D and detaches D, B, C, A.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        order.push_back(o);
        for (GameObject* ch : o->children_) stack.push_back(ch);
    }
    // Every component of the subtree is detached before any object is freed, so handlers can still
    // reach the others.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& c : (*it)->components_) componentDetaching(c.get());
    if (object->parent_) std::erase(object->parent_->children_, object);
    object->parent_ = nullptr;
    object->refreshInHierarchy();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
}

void Engine::endStep() {
    // Handlers run during destruction may queue more, hence the loop; each list is moved out first
    // so it does not grow while walked.
    while (!doomed_.empty() || !doomedComponents_.empty()) {
        auto objects = std::move(doomed_);
        doomed_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.get(); o && !o->destroyPending_) destroyNow(o);
        auto comps = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroy(c);
    }
}

void Engine::unloadSceneObjects() {
    for (auto& o : objects_)
        if (!o->parent() && !o->persistent) doomed_.emplace_back(o.get());
    // With the depth at zero the destruction completes here even when called inside a step; the
    // old depth is restored for the caller.
    const int depth = stepDepth_;
    stepDepth_ = 0;
    endStep();
    stepDepth_ = depth;
    // Delayed calls and waits of the old scene's objects went with them; the clock restarts,
    // and what persistent objects still wait for keeps the time it had left.
    const double elapsed = time_.clock;
    std::vector<Timer> kept;
    kept.reserve(timers_.size());
    while (!timers_.empty()) {
        Timer t = timers_.top();
        timers_.pop();
        // Keeps the remaining time against a clock that restarts at zero: at clock 100 a timer due
        // at 103 becomes due at 3, and an overdue one at 0.
        t.due = std::max(0.0, t.due - elapsed);
        kept.push_back(std::move(t));
    }
    for (auto& t : kept) timers_.push(std::move(t));
    time_.clock = 0;
    time_.fixedAccumulator = 0;
    for (auto& s : systems_) s->sceneUnloaded(*this);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->destroyPending()) return o.get();
    return nullptr;
}

GameObject* Engine::find(std::string_view path) const {
    // For "/door/handle" the leading slash goes, "door" is matched against the roots and "handle"
    // is looked up below. Unlike findWithTag(), this does not test whether the object is active.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent() || o->destroyPending() || o->name != head) continue;
        if (slash == std::string_view::npos) return o.get();
        // No return on a miss: a later root of the same name may hold the child.
        if (GameObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyPending()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- cloning

namespace {
using ListValue = std::vector<struct FieldValue>;
struct FieldValue {
    using Variant = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Object*, const Asset*, ListValue>;
    template <class T>
    explicit FieldValue(T x) : v(std::in_place_type<T>, std::move(x)) {}
    Variant v;
};

// Records a component's fields in visiting order.
class FieldRecorder final : public FieldVisitor {
public:
    std::vector<FieldValue> values;
    void visit(const char* name, FieldRef f) override {
        std::visit([&](auto* x) { record(name, *x); }, f);
    }

private:
    template <class T>
    void record(const char*, T& x) {
        values.emplace_back(x);
    }
    void record(const char*, Ref<GameObject>& x) { values.emplace_back(static_cast<Object*>(x.get())); }
    void record(const char*, ComponentRefSlot& s) { values.emplace_back(static_cast<Object*>(s.get())); }
    void record(const char*, AssetSlot& s) { values.emplace_back(s.get()); }
    // A list becomes one nested entry whatever its length, so the outer positions still match when
    // applied.
    void record(const char* name, ListSlot& s) {
        FieldRecorder inner;
        for (size_t i = 0; i < s.size(); ++i) s.visitElement(i, inner, name);
        values.emplace_back(std::move(inner.values));
    }
};

// Writes recorded values back in the same order; references into the
// original tree are mapped onto the copy.
class FieldApplier final : public FieldVisitor {
public:
    FieldApplier(const std::vector<FieldValue>& v, const std::map<Object*, Object*>& m) : values_(v), map_(m) {}
    void visit(const char* name, FieldRef f) override {
        std::visit([&](auto* x) { apply(name, *x); }, f);
    }

private:
    template <class T>
    void take(T& x) {
        if (i_ < values_.size())
            if (auto* p = std::get_if<T>(&values_[i_].v)) x = *p;
        // Counts on even when the value is missing or of another type, leaving that field as it
        // was and the later ones aligned.
        ++i_;
    }
    Object* mapped() {
        Object* o = nullptr;
        if (i_ < values_.size())
            if (auto* p = std::get_if<Object*>(&values_[i_].v)) o = *p;
        ++i_;
        // Only objects inside the cloned tree are in the map; a reference to something outside it,
        // or null, is kept.
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    template <class T>
    void apply(const char*, T& x) {
        take(x);
    }
    void apply(const char*, Ref<GameObject>& x) { x = Ref<GameObject>(static_cast<GameObject*>(mapped())); }
    void apply(const char*, ComponentRefSlot& s) { s.set(static_cast<Component*>(mapped())); }
    void apply(const char*, AssetSlot& s) {
        const Asset* a = nullptr;
        take(a);
        s.set(a);
    }
    void apply(const char* name, ListSlot& s) {
        const ListValue* inner = i_ < values_.size() ? std::get_if<ListValue>(&values_[i_].v) : nullptr;
        ++i_;
        if (!inner) return;
        s.resize(inner->size());
        FieldApplier a(*inner, map_);
        for (size_t k = 0; k < inner->size(); ++k) s.visitElement(k, a, name);
    }

    const std::vector<FieldValue>& values_;
    const std::map<Object*, Object*>& map_;
    size_t i_ = 0;
};
}  // namespace

GameObject* Engine::clone(const GameObject& original, GameObject* parent) {
    // Holds back awake() and onEnable() until endBatch(), when fields and references are in place.
    beginBatch();
    std::map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    // Structure first, so references anywhere in the tree can be mapped.
    auto build = [&](auto& self, const GameObject& src, GameObject* dstParent) -> GameObject* {
        GameObject* dst = create(src.name, dstParent);
        dst->tag = src.tag;
        dst->localPosition = src.localPosition;
        dst->localEulerAngles = src.localEulerAngles;
        dst->localScale = src.localScale;
        dst->active_ = src.active_;
        dst->refreshInHierarchy();
        map[const_cast<GameObject*>(&src)] = dst;
        for (auto& c : src.components_) {
            const Component& comp = *c;
            const TypeInfo* info = TypeRegistry::find(std::type_index(typeid(comp)));
            if (!info) {
                log("cannot clone component " + c->typeName() + " on " + src.path() + ": type not registered");
                continue;
            }
            Component* copy = dst->addComponent(info->make());
            map[c.get()] = copy;
            pairs.emplace_back(c.get(), copy);
        }
        for (GameObject* ch : src.children_) self(self, *ch, dst);
        return dst;
    };
    GameObject* root = build(build, original, parent);
    for (auto& [src, dst] : pairs) {
        FieldRecorder rec;
        src->reflect(rec);
        FieldApplier app(rec.values, map);
        dst->reflect(app);
        // Written directly, so it carries over even if a reflect() override leaves out the base
        // field; endBatch() acts on it.
        dst->enabled_ = src->enabled_;
    }
    endBatch();
    return root;
}

// ---------------------------------------------------------------- scheduling

void Engine::schedule(std::shared_ptr<SequenceState> seq, double seconds, bool frameOnly) {
    // A frameOnly wait is due at once and held back only by its frame number, which runTimers()
    // requires to be older than the current one. Negative waits count as zero.
    timers_.push({time_.clock + (frameOnly ? 0.0 : std::max(0.0, seconds)), timerOrder_++, time_.frames, std::move(seq),
                  nullptr, nullptr});
}

std::shared_ptr<bool> Engine::scheduleCall(double seconds, std::function<void()> fn) {
    auto alive = std::make_shared<bool>(true);
    timers_.push({time_.clock + std::max(0.0, seconds), timerOrder_++, time_.frames, nullptr, alive, std::move(fn)});
    return alive;
}

void Engine::resume(const std::shared_ptr<SequenceState>& seqRef) {
    std::shared_ptr<SequenceState> seq = seqRef;  // keep it alive across the resume
    if (!seq->alive || !seq->handle) return;
    ++stepDepth_;
    seq->running = true;
    {
        const RunningScope scope(seq->owner);
        seq->handle.resume();
    }
    seq->running = false;
    --stepDepth_;
    // A coroutine frame must not be destroyed while running, so one killed from inside its own
    // body is freed here, after it has given control back.
    if (!seq->alive || seq->handle.done()) {
        if (seq->alive) seq->kill();  // finished: leave the owner's list
        seq->alive = false;
        if (seq->handle) {
            auto h = seq->handle;
            // Cleared first, so destructors of the coroutine's locals find no handle left in the
            // state.
            seq->handle = {};
            h.destroy();
        }
    }
}

void Engine::runTimers() {
    // Nothing scaled moves while the game is frozen.
    if (time_.scale <= 0) return;
    // Collected before anything runs, so timers added by a callback wait for a later frame. One
    // made in this frame goes back even if due: a zero wait in a loop resumes once per frame.
    std::vector<Timer> ready, notYet;
    while (!timers_.empty() && timers_.top().due <= time_.clock + kTimeEpsilon) {
        Timer t = timers_.top();
        timers_.pop();
        (t.frame < time_.frames ? ready : notYet).push_back(std::move(t));
    }
    for (auto& t : notYet) timers_.push(std::move(t));
    ++stepDepth_;
    for (auto& t : ready) {
        if (t.seq) {
            if (t.seq->alive) resume(t.seq);
        } else if (t.alive && *t.alive) {
            *t.alive = false;
            t.fn();
        }
    }
    --stepDepth_;
    endStep();
}

// ---------------------------------------------------------------- frame

void Engine::fixedStep() {
    time_.inFixedStep = true;
    for (auto& s : systems_) s->beginFixedStep(*this);
    // beginFixedStep runs outside the step, where destruction is immediate; from here it is queued
    // until both later passes are done.
    ++stepDepth_;
    for (auto& s : systems_) s->fixedStep(*this);
    for (auto& s : systems_) s->endFixedStep(*this);
    --stepDepth_;
    endStep();
    time_.inFixedStep = false;
}

void Engine::updateBehaviours() {
    ++stepDepth_;
    // Two passes: starts come before the updates, so update() can rely on what others set up in
    // start().
    behaviours_.each([](Behaviour& b) {
        if (!b.isActiveAndEnabled()) return;
        if (!b.awoken_) Engine::current().wake(&b);
        if (!b.started_) {
            b.started_ = true;
            const RunningScope scope(&b);
            b.start();
        }
    });
    behaviours_.each([](Behaviour& b) {
        if (!b.started_ || !b.isActiveAndEnabled()) return;
        const RunningScope scope(&b);
        b.update();
    });
    for (auto& s : systems_) s->afterUpdate(*this);
    --stepDepth_;
    endStep();
}

void Engine::frame(double realElapsed) {
    if (realElapsed < 0) realElapsed = 0;
    // The cap applies to scaled time only: after a long stall the game moves on by at most
    // kMaxFrame times scale, while the unscaled clock takes the full time.
    const double capped = std::min(realElapsed, Time::kMaxFrame);
    time_.frames++;
    time_.unscaledDelta = realElapsed;
    time_.unscaledClock += realElapsed;
    time_.delta = capped * time_.scale;
    time_.clock += time_.delta;

    // 1. devices
    for (auto& s : systems_) s->frameStart(*this);
    // 2. fixed steps
    time_.fixedAccumulator += time_.delta;
    // With 2.5 steps saved up, two run and half a step stays for the next frame. The epsilon lets
    // a sum just short of a step still count, which can leave a tiny negative rest, set to zero
    // below.
    while (time_.fixedAccumulator >= Time::kFixedStep - kTimeEpsilon) {
        time_.fixedAccumulator -= Time::kFixedStep;
        fixedStep();
    }
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
    for (auto& s : systems_) s->fixedStepsDone(*this);
    // 3. behaviours
    updateBehaviours();
    // 4. sequences and delayed calls
    runTimers();
    // 5. animators; 6. camera, audio, render, UI
    ++stepDepth_;
    for (auto& s : systems_) s->animate(*this);
    for (auto& s : systems_) s->late(*this);
    --stepDepth_;
    endStep();
    // 7. scene load
    for (auto& s : systems_) s->frameEnd(*this);
}

void Engine::runFor(double seconds, double frameTime) {
    if (frameTime <= 0) frameTime = 1.0 / 60.0;
    // Measured on the unscaled clock, so it also ends while scale is zero. The epsilon avoids an
    // extra frame from rounding: ten frames of 0.1 from zero add up to slightly less than 1.
    const double end = time_.unscaledClock + seconds - kTimeEpsilon;
    while (time_.unscaledClock < end && !quit_) frame(frameTime);
}

}  // namespace dusk
