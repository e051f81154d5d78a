#pragma once
// Scene objects: name, tag, transform (local position, rotation angles in
// degrees, local scale, parent), shown/hidden and the components they carry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace dusk {

class Component;
class Engine;

// While one is open nothing may move: each world transform is checked once and then taken as
// it is, for passes that read many shapes at once (collider gathering).
class TransformsSettled {
public:
    TransformsSettled();
    ~TransformsSettled();
    TransformsSettled(const TransformsSettled&) = delete;
    TransformsSettled& operator=(const TransformsSettled&) = delete;

private:
    bool outermost_;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag;
    Vec3 localPosition{};
    Vec3 localEulerAngles{};
    Vec3 localScale{1, 1, 1};
    // Survives scene loads (the ad controller does).
    bool persistent = false;

    ~GameObject() override;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the local transform unless keepWorldPosition, which keeps the world position.
    void setParent(GameObject* newParent, bool keepWorldPosition = false);
    GameObject* root();

    Vec3 position() const;
    void setPosition(Vec3 world);
    Mat3 worldMatrix() const;  // rotation and scale down the tree
    // World position and matrix in one walk down from the root.
    void worldTransform(Vec3& position, Mat3& matrix) const;
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const {
        Vec3 p;
        Mat3 m;
        worldTransform(p, m);
        return p + m * local;
    }
    // Carries a character mover or a path agent (kept up to date as components come and go).
    bool carriesBody() const { return bodies_ > 0; }

    bool activeSelf() const { return active_; }
    // Shown, and every object above shown too (kept up to date as objects are shown, hidden or moved).
    bool activeInHierarchy() const { return inHierarchy_; }
    void setActive(bool shown);

    // A direct child by name, or a path of names separated by '/'.
    GameObject* findChild(std::string_view path) const;
    // Names from the root down, separated by '/'.
    std::string path() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (includeHidden || ch->activeSelf())
                if (auto* t = ch->getComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Asked to be destroyed: it stays valid until the step ends but takes part in nothing more.
    bool destroyPending() const { return destroyPending_ || doomed_; }

private:
    friend class Engine;
    friend GameObject* gameObjectSink();
    GameObject() = default;
    Component* attach(std::unique_ptr<Component> c);
    void propagateActive(bool wasActive);
    void refreshInHierarchy();  // after active_ or parent_ changed: this object and those below

    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool inHierarchy_ = true;
    bool destroyPending_ = false;
    bool doomed_ = false;
    int bodies_ = 0;
    // Rotation-and-scale of this object alone, remade only when its angles or scale change.
    const Mat3& localMatrix() const;
    mutable Mat3 localMatrix_;
    mutable Vec3 cachedAngles_{}, cachedScale_{1, 1, 1};
    mutable bool localMatrixValid_ = false;
    mutable uint64_t localMatrixStamp_ = 0;  // rises each time localMatrix_ is remade

public:
    // Rises each time this object's world transform is remade; unchanged means nothing up the chain moved.
    uint64_t worldStamp() const {
        refreshWorld();
        return worldStamp_;
    }

private:
    // World position and matrix, remade only when this object's local transform, its parent
    // or the parent's own world transform changed (checked up the chain, never multiplied).
    void refreshWorld() const;
    mutable Vec3 worldPosition_{};
    mutable Mat3 worldMatrix_{};
    mutable uint64_t worldStamp_ = 0;  // 0: not made yet
    mutable const GameObject* worldParent_ = nullptr;
    mutable uint64_t worldParentStamp_ = 0;
    mutable uint64_t worldLocalMatrixStamp_ = 0;
    mutable Vec3 worldLocalPosition_{};
    mutable uint64_t settledAt_ = 0;  // the settled scope this object was last checked in
    friend class TransformsSettled;
};

}  // namespace dusk
