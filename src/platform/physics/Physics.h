#pragma once
// Colliders, the character mover and trigger contacts.
//
// The game never moves vertically, so shapes are tested as upright prisms:
// their footprint on the ground plane (a circle, or a rectangle turned by the
// object's yaw) and their height interval. Contacts are made per fixed step by
// diffing the sorted overlap set against the last step's and are reported
// only when one side moves as a body (character mover, path agent, or a
// collider marked kinematic). Switching a collider off or hiding it drops its
// contacts without a leave; switching it on with something inside enters anew.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace dusk {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    bool isTrigger = false;
    // Moves as a body although nothing drives it (reports contacts with static triggers).
    bool kinematic = false;
    Vec3 center{};

    virtual ColliderShape shape() const = 0;
    void reflect(FieldVisitor& v) override {
        Component::reflect(v);
        v("isTrigger", isTrigger);
        v("kinematic", kinematic);
        v("center", center);
    }
    // Active, switched on, on a live object.
    bool participates() const;
    uint64_t serial() const { return serial_; }

    // Footprint on the ground plane and height interval, in world units.
    struct Prism {
        Vec2 c;        // centre (x, z)
        bool circle;   // else an oriented rectangle
        float radius;  // circle
        Vec2 half;     // rectangle half extents along its own axes
        float cosYaw, sinYaw;
        float yMin, yMax;
    };
    Prism prism() const;
    bool overlaps(const Collider& other) const;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    uint64_t serial_ = 0;
    Prism computePrism() const;
    Vec3 shapeSize() const;  // the shape's own fields (box size; radius, height)
    mutable Prism prism_{};
    mutable uint64_t prismStamp_ = 0;  // the object's world stamp prism_ was made at; 0: never
    mutable Vec3 prismSize_{}, prismCenter_{};
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override { return ColliderShape::Box; }
    void reflect(FieldVisitor& v) override {
        Collider::reflect(v);
        v("size", size);
    }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void reflect(FieldVisitor& v) override {
        Collider::reflect(v);
        v("radius", radius);
    }
};

// Upright capsule (axis along y).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    void reflect(FieldVisitor& v) override {
        Collider::reflect(v);
        v("radius", radius);
        v("height", height);
    }
};

// Moves an upright capsule by a vector with collide-and-slide against solid
// colliders; its velocity is the actual displacement over the frame time.
class CharacterMover : public CapsuleCollider {
public:
    // Moves now; returns the displacement actually made.
    Vec3 move(Vec3 motion);
    // Displacement of the last move() over that frame's time; 0 when the frame time is 0.
    Vec3 velocity() const { return velocity_; }
    bool movesAsBody() const override { return true; }

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Physics;
    Vec3 velocity_{};
    long lastMoveFrame_ = -1;
};

// A system: clears resting movers' velocity as a frame starts, and reports each
// fixed step's contacts once every system's fixed work is done.
class Physics final : public System {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    void frameStart(Engine&) override { frameStarted(); }
    void endFixedStep(Engine&) override { dispatchContacts(); }
    // Finds this step's overlaps and calls the handlers.
    void dispatchContacts();
    // Pushes a circle of the given radius out of solid colliders (ignoring `self`'s object).
    Vec3 resolve(Vec3 position, float radius, float yMin, float yMax, const GameObject* self) const;
    // Solid and trigger colliders whose prism overlaps the sphere (ground-plane test).
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool includeTriggers = true) const;
    // Called by components that move their object as a body (path agents).
    static bool objectMovesAsBody(const GameObject* object);
    void frameStarted();  // clears movers' velocity when they did not move last frame

    struct Pair {
        uint64_t a, b;  // collider serials, a < b
        auto operator<=>(const Pair&) const = default;
    };
    size_t contactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    friend class CharacterMover;
    Engine& engine_;
    std::vector<Collider*> colliders_;  // attach order
    std::vector<CharacterMover*> movers_;
    std::vector<Pair> contacts_;  // sorted, last step's overlaps
    uint64_t nextSerial_ = 1;
    Collider* bySerial(uint64_t serial) const;
    // Solid prisms in the height band, in attach order, for one move's sub-steps and passes.
    mutable std::vector<Collider::Prism> solids_;
    void gatherSolids(float yMin, float yMax, const GameObject* self) const;
    Vec3 resolveAmongGathered(Vec3 position, float radius) const;
};

}  // namespace dusk
