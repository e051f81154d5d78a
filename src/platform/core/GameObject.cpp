/*
 * Keeps the tree of scene objects: parent and child links, shown state, and world transforms
 * worked out on demand. Position, angles and scale are plain fields that anyone may write, so
 * nothing announces a move; a read goes up to the root, compares each object with the copies and
 * stamps of its last build, and remakes what differs. Shown state is pushed down instead: a change
 * to a link or flag first updates the stored state of the subtree, then tells its components.
 */
#include "platform/core/GameObject.h"

#include <atomic>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace dusk {

// Defined here because the header only forward-declares Component, and destroying the component
// list needs the full type.
GameObject::~GameObject() = default;

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Both values must be read before the links change, since they depend on the old parent.
    const Vec3 world = position();
    const bool wasActive = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    refreshInHierarchy();
    // Only the position is kept; rotation and scale now combine with those of the new parent.
    if (keepWorldPosition) setPosition(world);
    propagateActive(wasActive);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

namespace {
// One counter for every object, so a stamp never repeats even when an object is remade at the same address.
uint64_t nextTransformStamp() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
// The open settled scope (0: none), numbered from the same counter so a number never repeats.
thread_local uint64_t settledScope = 0;
}  // namespace

TransformsSettled::TransformsSettled() : outermost_(settledScope == 0) {
    // A nested scope finds a number already set and leaves it, so only the outermost one opens and
    // closes the period.
    if (outermost_) settledScope = nextTransformStamp();
}

TransformsSettled::~TransformsSettled() {
    if (outermost_) settledScope = 0;
}

const Mat3& GameObject::localMatrix() const {
    if (!localMatrixValid_ || !(cachedAngles_ == localEulerAngles) || !(cachedScale_ == localScale)) {
        localMatrix_ = Mat3::rotationEuler(localEulerAngles) * Mat3::scale(localScale);
        cachedAngles_ = localEulerAngles;
        cachedScale_ = localScale;
        localMatrixValid_ = true;
        localMatrixStamp_ = nextTransformStamp();
    }
    return localMatrix_;
}

void GameObject::refreshWorld() const {
    // The first check in a scope marks the object; a move made after that stays unseen until the
    // scope closes.
    if (settledScope != 0) {
        if (settledAt_ == settledScope) return;
        settledAt_ = settledScope;
    }
    uint64_t parentStamp = 0;
    if (parent_) {
        parent_->refreshWorld();
        parentStamp = parent_->worldStamp_;
    }
    const Mat3& local = localMatrix();
    // If a grandparent moves and gets stamp 12, the parent sees 12, rebuilds and gets 13, and this
    // object then sees 13 and rebuilds too. Stamp 0 forces the first build.
    if (worldStamp_ != 0 && worldParent_ == parent_ && worldParentStamp_ == parentStamp &&
        worldLocalMatrixStamp_ == localMatrixStamp_ && worldLocalPosition_ == localPosition)
        return;
    // The same products, in the same order, as walking down from the root.
    if (parent_) {
        worldPosition_ = parent_->worldPosition_;
        worldPosition_ += parent_->worldMatrix_ * localPosition;
        worldMatrix_ = parent_->worldMatrix_ * local;
    } else {
        worldPosition_ = localPosition;
        worldMatrix_ = local;
    }
    worldParent_ = parent_;
    worldParentStamp_ = parentStamp;
    worldLocalMatrixStamp_ = localMatrixStamp_;
    worldLocalPosition_ = localPosition;
    worldStamp_ = nextTransformStamp();
}

void GameObject::worldTransform(Vec3& position, Mat3& matrix) const {
    refreshWorld();
    position = worldPosition_;
    matrix = worldMatrix_;
}

Mat3 GameObject::worldMatrix() const {
    Vec3 p;
    Mat3 m;
    worldTransform(p, m);
    return m;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    Vec3 p;
    Mat3 m;
    // An object's own rotation and scale do not affect where it stands, so the parent's transform
    // is enough.
    parent_->worldTransform(p, m);
    return p + m * localPosition;
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 p;
    Mat3 m;
    parent_->worldTransform(p, m);
    // Undoes position(): under an unrotated parent at x = 10 with scale 2, world x = 12 becomes
    // local (12 - 10) / 2 = 1. The scales above must be nonzero.
    localPosition = m.inverse() * (world - p);
}

// Leaves rotation out, so under turned parents with uneven scale it can differ from the scale
// within worldMatrix().
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale;
    for (GameObject* p = parent_; p; p = p->parent_) s = s.scaled(p->localScale);
    return s;
}

void GameObject::refreshInHierarchy() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A parent is settled before its children are pushed, so its stored state can be relied on
        // here.
        const bool shown = o->active_ && (!o->parent_ || o->parent_->inHierarchy_);
        if (shown == o->inHierarchy_) continue;  // then nothing below changes either
        o->inHierarchy_ = shown;
        for (GameObject* ch : o->children_) stack.push_back(ch);
    }
}

void GameObject::setActive(bool shown) {
    if (shown == active_) return;
    const bool wasActive = activeInHierarchy();
    active_ = shown;
    refreshInHierarchy();
    propagateActive(wasActive);
}

// Call after refreshInHierarchy(), with the state from before the change. Showing an object under
// a hidden parent ends here, as its effective state stays false.
void GameObject::propagateActive(bool wasActive) {
    if (wasActive == activeInHierarchy()) return;
    // Every component below hears of it; behaviours that never woke wake now.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) c->refreshActive();
        // A child hidden by its own flag was inactive before and still is, so its whole branch is
        // skipped.
        for (GameObject* ch : o->children_)
            if (ch->active_) stack.push_back(ch);
    }
}

// Takes the first match at each level and never backtracks: with two children named "A", "A/B"
// searches only the first. An empty path returns this object.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* ch : o->children_)
            if (ch->name == part && !ch->destroyPending_) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        o = next;
        // Without this break, npos + 1 would wrap to 0 and the same name would be searched for
        // again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(o);
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner and the list entry are in place before the engine hears of the component.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Engine::current().componentAttached(raw);
    return raw;
}

GameObject* gameObjectSink() {
    // One shared object, made on first call and never deleted, so pointers to it stay valid until
    // the process ends. The name is restored on each call; other fields keep what callers wrote.
    static GameObject* const sink = new GameObject();
    sink->name = "(missing)";
    return sink;
}

}  // namespace dusk
