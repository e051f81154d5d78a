#pragma once
// The runtime: owns the scene objects, the clock and the systems (input,
// physics, nav, animation, audio, render, UI, the scene list...) and runs the frame:
//   1. devices -> this frame's input (systems' frameStart phase)
//   2. fixed steps of 0.02 s: systems' fixed work, then trigger contacts
//   3. update() of every active, enabled behaviour (start() first, once)
//   4. due sequences and delayed calls resume (due-time order, FIFO on ties)
//   5. animators (systems' animate phase)
//   6. camera, audio, render, UI (systems' late phase)
//   7. a requested scene load (systems' frameEnd phase)
// The engine knows systems only as System: each facility registers its own.
// Objects created during a step join at its end; destroyed ones leave at its end.
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace dusk {

class Engine;
// Facilities above core, named here only so that game code can write
// engine().input(); each lookup is defined by its own facility (InputSystem.cpp,
// Physics.cpp, SceneList.cpp) as a search among the systems.
class InputSource;
class InputState;
class Physics;
class Prefs;
class SceneList;

// A facility that the frame loop ticks. Systems register a factory once per
// process; every Engine makes its own instances.
class System {
public:
    virtual ~System() = default;
    virtual void frameStart(Engine&) {}      // step 1: before anything else this frame
    virtual void beginFixedStep(Engine&) {}  // each fixed step, before its fixed work
    virtual void fixedStep(Engine&) {}       // each fixed step's work (path agents...)
    virtual void endFixedStep(Engine&) {}    // each fixed step, after every system's work (contacts)
    virtual void fixedStepsDone(Engine&) {}  // after this frame's last fixed step
    virtual void afterUpdate(Engine&) {}     // after behaviours' update
    virtual void animate(Engine&) {}         // step 5
    virtual void late(Engine&) {}            // step 6
    virtual void frameEnd(Engine&) {}        // step 7: after the frame's objects came and went
    virtual void sceneUnloaded(Engine&) {}
};

struct SystemFactory {
    std::string name;
    int order;  // lower runs first within each phase
    std::function<std::unique_ptr<System>(Engine&)> make;
};
void registerSystem(SystemFactory factory);
// `static const SystemRegistrar<AudioSystem> reg("audio", 50);` A system made
// with the engine it serves takes it in its constructor.
template <class T>
struct SystemRegistrar {
    SystemRegistrar(const char* name, int order) {
        registerSystem({name, order, [](Engine& e) {
                            if constexpr (std::is_constructible_v<T, Engine&>)
                                return std::unique_ptr<System>(new T(e));
                            else
                                return std::unique_ptr<System>(new T());
                        }});
    }
};

// A list of live components of one kind, in attach order, safe to iterate
// while members come and go (removed entries are skipped, then compacted).
template <class T>
class Registry {
public:
    void add(T* t) { items_.push_back(t); }
    void remove(T* t) {
        for (auto& p : items_)
            if (p == t) p = nullptr;
        dirty_ = true;
    }
    template <class F>
    void each(F&& f) {
        ++iterating_;
        // Members added during the pass wait for the next one.
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* p = items_[i]) f(*p);
        if (--iterating_ == 0) compact();
    }
    std::vector<T*> snapshot() {
        compact();
        return items_;
    }
    size_t size() {
        compact();
        return items_.size();
    }

private:
    void compact() {
        if (!dirty_ || iterating_) return;
        std::erase(items_, nullptr);
        dirty_ = false;
    }
    std::vector<T*> items_;
    int iterating_ = 0;
    bool dirty_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // The engine the game runs in; there is one at a time.
    static Engine& current();
    static bool exists();

    // --- Objects ---
    GameObject* create(std::string name, GameObject* parent = nullptr);
    // A deep copy of a template object and its components (fields copied by
    // reflection; references into the template's own tree point into the copy).
    GameObject* clone(const GameObject& original, GameObject* parent = nullptr);
    // Leaves at the end of the current step (now, when called between frames),
    // or after a delay in scaled time.
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component);
    GameObject* findWithTag(std::string_view tag) const;
    // "Root/Child/Grandchild"; a single name finds the first root with it.
    GameObject* find(std::string_view path) const;
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }

    // While building a batch (scene load, clone), awake waits until the batch
    // ends so every field and reference is set first.
    void beginBatch();
    void endBatch();

    // --- Facilities ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Lookups of the systems game code asks for most (defined by their facilities).
    InputState& input();
    Physics& physics();
    SceneList& scenes();
    void addInputSource(InputSource* source);
    void removeInputSource(InputSource* source);
    // Not owned; the app or the test sets it. Null means no store.
    Prefs* prefs = nullptr;
    template <class T>
    T* system() const {
        // The systems are made once with the engine, so each type is looked up once:
        // audio sources and UI elements ask for theirs many times a frame.
        static const size_t slot = nextSystemSlot();
        if (slot < systemSlots_.size() && systemSlots_[slot].known) return static_cast<T*>(systemSlots_[slot].system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (destroying_) return found;  // systems are going away: no caching
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1);
        systemSlots_[slot] = {true, found};
        return found;
    }
    template <class T>
    Registry<T>& registry() {
        auto& slot = registries_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<RegistryHolder<T>>();
        return static_cast<RegistryHolder<T>*>(slot.get())->registry;
    }

    // --- Frame ---
    // One frame after realElapsed seconds of real time.
    void frame(double realElapsed);
    // Frames of frameTime until `seconds` of real time have passed.
    void runFor(double seconds, double frameTime = 1.0 / 60.0);
    bool quitRequested() const { return quit_; }
    // True the first time a key is given during this engine's life (log lines said once).
    bool firstTime(const std::string& key) { return once_.insert(key).second; }
    void requestQuit() { quit_ = true; }

    // --- Scheduling (used by sequences and delayed calls) ---
    void schedule(std::shared_ptr<SequenceState> seq, double seconds, bool frameOnly);
    std::shared_ptr<bool> scheduleCall(double seconds, std::function<void()> fn);
    // The step currently running, for deferring creation and destruction.
    bool inStep() const { return stepDepth_ > 0; }

    // Called by the scene list at the end of a frame.
    void unloadSceneObjects();

    // Scripted setups and tests may call a behaviour's awake/start/enable logic now.
    void activateNow(GameObject* object);

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    struct RegistryHolderBase {
        virtual ~RegistryHolderBase() = default;
    };
    template <class T>
    struct RegistryHolder : RegistryHolderBase {
        Registry<T> registry;
    };
    struct Timer {
        double due;
        uint64_t order;
        long frame;  // frame in which it was set; it can fire from the next one
        std::shared_ptr<SequenceState> seq;
        std::shared_ptr<bool> alive;  // delayed calls
        std::function<void()> fn;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    void fixedStep();
    void updateBehaviours();
    void runTimers();
    void endStep();
    void destroyNow(GameObject* object);
    void componentAttached(Component* c);
    void componentDetaching(Component* c);
    void wake(Behaviour* b);
    void resume(const std::shared_ptr<SequenceState>& seq);

    Time time_;
    Random random_;
    std::vector<std::unique_ptr<System>> systems_;
    struct SystemSlot {
        bool known = false;
        void* system = nullptr;
    };
    mutable std::vector<SystemSlot> systemSlots_;  // by system type, filled on first ask
    static size_t nextSystemSlot();
    std::map<std::type_index, std::unique_ptr<RegistryHolderBase>> registries_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Ref<GameObject>> doomed_;
    std::vector<Ref<Component>> doomedComponents_;
    Registry<Behaviour> behaviours_;  // attach order
    std::vector<Ref<Component>> pendingActivation_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
    uint64_t timerOrder_ = 0;
    int stepDepth_ = 0;
    int batchDepth_ = 0;
    bool quit_ = false;
    bool destroying_ = false;
    std::set<std::string> once_;
};

inline Engine& engine() { return Engine::current(); }

}  // namespace dusk
