#pragma once
// Components sit on scene objects. Behaviours are the components that the
// frame loop calls: awake at creation, start before their first frame, update
// each frame and the trigger handlers; a disabled behaviour, or one on a
// hidden object, gets no calls at all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"

namespace dusk {

class Collider;
class Engine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    // This as a behaviour, or null: cheaper than a dynamic_cast where every step asks (contacts).
    Behaviour* asBehaviour();
    const Behaviour* asBehaviour() const;
    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    // The registered type name ("playerController"), or the C++ name if unregistered.
    std::string typeName() const;

    virtual void reflect(FieldVisitor& v) { v("enabled", enabled_); }
    // Run-time values that scripts and tests read but scenes never set (an
    // animator's state, whether a source plays); handed over as copies.
    virtual void inspect(FieldVisitor& /*v*/) {}
    // Moves its object as a body (a character mover, a path agent): the object's
    // colliders then report contacts with static triggers.
    virtual bool movesAsBody() const { return false; }

    template <class T>
    T* getComponent() const {
        return owner_ ? owner_->getComponent<T>() : nullptr;
    }

protected:
    struct BehaviourKind {};
    explicit Component(BehaviourKind) : isBehaviour_(true) {}
    // Called once the component is on its object (registries, systems).
    virtual void onAttach() {}
    // Called before it leaves (destroyed with its object or alone).
    virtual void onDetach() {}
    // Shown-and-enabled changes.
    virtual void onEnable() {}
    virtual void onDisable() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool wasActive_ = false;  // last isActiveAndEnabled() reported through onEnable/onDisable
    bool isBehaviour_ = false;
    void refreshActive();
};

class Behaviour;
// The behaviour whose handler, sequence, delayed call or operation runs now (null
// between them): messages about an empty reference name its field.
Behaviour* runningBehaviour();
class RunningScope {
public:
    explicit RunningScope(Behaviour* b);
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Behaviour* previous_;
};

// Cancels a delayed call when asked; empty handles are harmless.
class InvokeHandle {
public:
    InvokeHandle() = default;
    explicit InvokeHandle(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    void cancel() {
        if (alive_) *alive_ = false;
    }
    bool pending() const { return alive_ && *alive_; }

private:
    std::shared_ptr<bool> alive_;
};

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourKind{}) {}
    ~Behaviour() override;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // Runs the sequence until its first wait; it then belongs to this behaviour.
    void startSequence(Sequence seq);
    void stopAllSequences();
    size_t runningSequences() const;
    // Calls fn once after the delay in scaled time, unless cancelled first.
    InvokeHandle invoke(float seconds, std::function<void()> fn);

    bool hasStarted() const { return started_; }

protected:
    static WaitAwaiter wait(double seconds) { return {seconds, false}; }
    static WaitAwaiter nextFrame() { return {0, true}; }

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Engine;
    friend class Component;
    friend struct SequenceState;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    std::vector<std::shared_ptr<bool>> invokes_;
    bool awoken_ = false;
    bool started_ = false;
};

inline Behaviour* Component::asBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }
inline const Behaviour* Component::asBehaviour() const {
    return isBehaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

}  // namespace dusk
