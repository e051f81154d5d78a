#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"

namespace dusk {
namespace {

float yawDegrees(const GameObject* o) {
    float yaw = 0;
    for (; o; o = o->parent()) yaw += o->localEulerAngles.y;
    return yaw;
}

// Closest point of an oriented rectangle to p, and whether p is inside.
Vec2 closestOnRect(const Collider::Prism& r, Vec2 p, bool& inside) {
    const Vec2 d = p - r.c;
    float lx = d.x * r.cosYaw + d.y * r.sinYaw;  // into the rectangle's axes
    float lz = -d.x * r.sinYaw + d.y * r.cosYaw;
    inside = std::fabs(lx) <= r.half.x && std::fabs(lz) <= r.half.y;
    lx = std::clamp(lx, -r.half.x, r.half.x);
    lz = std::clamp(lz, -r.half.y, r.half.y);
    return {r.c.x + lx * r.cosYaw - lz * r.sinYaw, r.c.y + lx * r.sinYaw + lz * r.cosYaw};
}

bool circleRect(const Collider::Prism& circle, const Collider::Prism& rect) {
    bool inside;
    Vec2 q = closestOnRect(rect, circle.c, inside);
    if (inside) return true;
    Vec2 d = circle.c - q;
    return d.x * d.x + d.y * d.y <= circle.radius * circle.radius;
}

bool rectRect(const Collider::Prism& a, const Collider::Prism& b) {
    // Separating axes: the two rectangles' own axes.
    const Vec2 axes[4] = {{a.cosYaw, a.sinYaw}, {-a.sinYaw, a.cosYaw}, {b.cosYaw, b.sinYaw}, {-b.sinYaw, b.cosYaw}};
    auto project = [](const Collider::Prism& r, Vec2 axis) {
        const float c = r.c.x * axis.x + r.c.y * axis.y;
        const float e = r.half.x * std::fabs(r.cosYaw * axis.x + r.sinYaw * axis.y) +
                        r.half.y * std::fabs(-r.sinYaw * axis.x + r.cosYaw * axis.y);
        return std::pair{c - e, c + e};
    };
    for (Vec2 ax : axes) {
        auto [a0, a1] = project(a, ax);
        auto [b0, b1] = project(b, ax);
        if (a1 < b0 || b1 < a0) return false;
    }
    return true;
}

bool prismsOverlap(const Collider::Prism& a, const Collider::Prism& b) {
    if (a.yMax < b.yMin || b.yMax < a.yMin) return false;
    if (a.circle && b.circle) {
        const Vec2 d = a.c - b.c;
        const float r = a.radius + b.radius;
        return d.x * d.x + d.y * d.y <= r * r;
    }
    if (a.circle) return circleRect(a, b);
    if (b.circle) return circleRect(b, a);
    return rectRect(a, b);
}

// Push needed to move a circle out of a prism, or zero when apart.
Vec2 pushOut(Vec2 c, float radius, const Collider::Prism& p) {
    if (p.circle) {
        Vec2 d = c - p.c;
        const float dist = d.length(), r = radius + p.radius;
        if (dist >= r) return {};
        if (dist < 1e-6f) return {r, 0};
        return d * ((r - dist) / dist);
    }
    bool inside;
    Vec2 q = closestOnRect(p, c, inside);
    if (!inside) {
        Vec2 d = c - q;
        const float dist = d.length();
        if (dist >= radius || dist < 1e-7f) return {};
        return d * ((radius - dist) / dist);
    }
    // Centre inside the rectangle: leave through the nearest side.
    const Vec2 d = c - p.c;
    const float lx = d.x * p.cosYaw + d.y * p.sinYaw, lz = -d.x * p.sinYaw + d.y * p.cosYaw;
    const float px = p.half.x - std::fabs(lx) + radius, pz = p.half.y - std::fabs(lz) + radius;
    Vec2 local = px < pz ? Vec2{lx < 0 ? -px : px, 0} : Vec2{0, lz < 0 ? -pz : pz};
    return {local.x * p.cosYaw - local.y * p.sinYaw, local.x * p.sinYaw + local.y * p.cosYaw};
}

}  // namespace

bool Collider::participates() const {
    GameObject* o = gameObject();
    return o && enabled() && o->activeInHierarchy() && !o->destroyPending();
}

Vec3 Collider::shapeSize() const {
    switch (shape()) {
        case ColliderShape::Sphere:
            return {static_cast<const SphereCollider*>(this)->radius, 0, 0};
        case ColliderShape::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(this);
            return {c->radius, c->height, 0};
        }
        case ColliderShape::Box:
            return static_cast<const BoxCollider*>(this)->size;
    }
    return {};
}

Collider::Prism Collider::prism() const {
    // Remade only when the object (or anything above it) moved, or the shape changed.
    const uint64_t stamp = gameObject()->worldStamp();
    const Vec3 size = shapeSize();
    if (prismStamp_ != stamp || !(prismSize_ == size) || !(prismCenter_ == center)) {
        prism_ = computePrism();
        prismStamp_ = stamp;
        prismSize_ = size;
        prismCenter_ = center;
    }
    return prism_;
}

Collider::Prism Collider::computePrism() const {
    const GameObject* o = gameObject();
    const Vec3 s = o->lossyScale();
    const Vec3 wc = o->transformPoint(center);
    Prism p{};
    p.c = {wc.x, wc.z};
    p.cosYaw = 1;
    p.sinYaw = 0;
    const float sy = std::fabs(s.y);
    switch (shape()) {
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider*>(this)->radius *
                            std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            p.circle = true;
            p.radius = r;
            p.yMin = wc.y - r;
            p.yMax = wc.y + r;
            break;
        }
        case ColliderShape::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(this);
            const float r = c->radius * std::max(std::fabs(s.x), std::fabs(s.z));
            const float h = std::max(c->height * sy, 2 * r);
            p.circle = true;
            p.radius = r;
            p.yMin = wc.y - h / 2;
            p.yMax = wc.y + h / 2;
            break;
        }
        case ColliderShape::Box: {
            auto* b = static_cast<const BoxCollider*>(this);
            const float yaw = yawDegrees(o) * kDegToRad;
            p.circle = false;
            p.half = {std::fabs(b->size.x * s.x) / 2, std::fabs(b->size.z * s.z) / 2};
            p.cosYaw = std::cos(yaw);
            p.sinYaw = std::sin(yaw);
            p.yMin = wc.y - std::fabs(b->size.y * sy) / 2;
            p.yMax = wc.y + std::fabs(b->size.y * sy) / 2;
            break;
        }
    }
    return p;
}

bool Collider::overlaps(const Collider& other) const { return prismsOverlap(prism(), other.prism()); }

void Collider::onAttach() {
    auto& ph = Engine::current().physics();
    serial_ = ph.nextSerial_++;
    ph.colliders_.push_back(this);
}

void Collider::onDetach() {
    if (!Engine::exists()) return;
    std::erase(Engine::current().physics().colliders_, this);
}

void CharacterMover::onAttach() {
    CapsuleCollider::onAttach();
    Engine::current().physics().movers_.push_back(this);
}

void CharacterMover::onDetach() {
    CapsuleCollider::onDetach();
    if (Engine::exists()) std::erase(Engine::current().physics().movers_, this);
}

Vec3 CharacterMover::move(Vec3 motion) {
    GameObject* o = gameObject();
    Engine& e = Engine::current();
    const float dt = e.time().deltaTime();
    motion.y = 0;
    const Vec3 start = o->position();
    Vec3 pos = start;
    if (participates()) {
        const Prism self = prism();
        const float r = std::max(self.radius, 0.01f);
        const Vec3 offset{self.c.x - start.x, 0, self.c.y - start.z};
        // Short sub-steps so a fast frame cannot tunnel through a thin wall.
        const int steps = std::max(1, static_cast<int>(std::ceil(motion.length() / (r * 0.5f))));
        const Vec3 stepMotion = motion / static_cast<float>(steps);
        // Nothing else moves during this call, so the solids' shapes are gathered once for every sub-step.
        const Physics& ph = e.physics();
        ph.gatherSolids(self.yMin, self.yMax, o);
        for (int i = 0; i < steps; ++i) pos = ph.resolveAmongGathered(pos + stepMotion + offset, r) - offset;
    } else {
        pos += motion;
    }
    o->setPosition(pos);
    const Vec3 moved = pos - start;
    velocity_ = dt > 0 ? moved / dt : Vec3{};
    lastMoveFrame_ = e.time().frameCount();
    return moved;
}

Vec3 Physics::resolve(Vec3 position, float radius, float yMin, float yMax, const GameObject* self) const {
    gatherSolids(yMin, yMax, self);
    return resolveAmongGathered(position, radius);
}

void Physics::gatherSolids(float yMin, float yMax, const GameObject* self) const {
    const TransformsSettled settled;
    solids_.clear();
    for (Collider* col : colliders_) {
        if (col->isTrigger || !col->participates()) continue;
        if (col->gameObject() == self) continue;
        const Collider::Prism p = col->prism();
        if (p.yMax < yMin || yMax < p.yMin) continue;
        solids_.push_back(p);
    }
}

Vec3 Physics::resolveAmongGathered(Vec3 position, float radius) const {
    Vec2 c{position.x, position.z};
    // A few passes settle corners where two solids meet.
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (const Collider::Prism& p : solids_) {
            Vec2 push = pushOut(c, radius, p);
            if (push.x != 0 || push.y != 0) {
                c = c + push * 1.0001f;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return {c.x, position.y, c.y};
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, bool includeTriggers) const {
    Collider::Prism probe{};
    probe.c = {center.x, center.z};
    probe.circle = true;
    probe.radius = radius;
    probe.yMin = center.y - radius;
    probe.yMax = center.y + radius;
    probe.cosYaw = 1;
    std::vector<Collider*> out;
    const TransformsSettled settled;
    for (Collider* col : colliders_)
        if (col->participates() && (includeTriggers || !col->isTrigger) && prismsOverlap(probe, col->prism()))
            out.push_back(col);
    return out;
}

bool Physics::objectMovesAsBody(const GameObject* object) {
    if (object->carriesBody()) return true;
    for (auto& c : object->components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->kinematic) return true;
    return false;
}

void Physics::frameStarted() {
    const long frame = engine_.time().frameCount();
    for (CharacterMover* m : movers_)
        if (m->lastMoveFrame_ < frame - 1) m->velocity_ = {};
}

Collider* Physics::bySerial(uint64_t serial) const {
    // Colliders stay in attach order, and serials rise with it.
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                               [](const Collider* c, uint64_t s) { return c->serial() < s; });
    return it != colliders_.end() && (*it)->serial() == serial ? *it : nullptr;
}

namespace {
enum class ContactKind { Enter, Stay, Exit };

void notify(GameObject* target, Collider& other, ContactKind kind) {
    // The behaviours as they are now (handlers may add components); most objects have a few.
    constexpr size_t kInline = 8;
    Behaviour* inlineList[kInline];
    std::vector<Behaviour*> longList;
    size_t count = 0;
    for (auto& c : target->components())
        if (Behaviour* b = c->asBehaviour()) {
            if (count < kInline) {
                inlineList[count] = b;
            } else {
                if (longList.empty()) longList.assign(inlineList, inlineList + kInline);
                longList.push_back(b);
            }
            ++count;
        }
    Behaviour* const* list = count <= kInline ? inlineList : longList.data();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (target->destroyPending() || !b->isActiveAndEnabled() || !other.participates()) continue;
        const RunningScope scope(b);
        switch (kind) {
            case ContactKind::Enter:
                b->onTriggerEnter(other);
                break;
            case ContactKind::Stay:
                b->onTriggerStay(other);
                break;
            case ContactKind::Exit:
                b->onTriggerExit(other);
                break;
        }
    }
}
}  // namespace

namespace {
// Ground-plane bounds of a prism, widened a little so rounding never drops a pair the exact test keeps.
struct Bounds {
    float x0, x1, z0, z1;
};

Bounds boundsOf(const Collider::Prism& p) {
    float ex, ez;
    if (p.circle) {
        ex = ez = p.radius;
    } else {
        const float c = std::fabs(p.cosYaw), s = std::fabs(p.sinYaw);
        ex = p.half.x * c + p.half.y * s;
        ez = p.half.x * s + p.half.y * c;
    }
    const float mx = ex * 1e-4f + std::fabs(p.c.x) * 1e-6f + 1e-4f;
    const float mz = ez * 1e-4f + std::fabs(p.c.y) * 1e-6f + 1e-4f;
    return {p.c.x - ex - mx, p.c.x + ex + mx, p.c.y - ez - mz, p.c.y + ez + mz};
}

// Wider than this along x and a shape is tried against every body rather than sorted by position.
constexpr float kWideShape = 16.0f;
}  // namespace

void Physics::dispatchContacts() {
    // Gather who takes part this step: each shape is made once here for every pair it is tried in.
    struct Entry {
        Collider* c;
        Collider::Prism p;
        Bounds b;
        bool body;
    };
    std::vector<Entry> live;
    live.reserve(colliders_.size());
    // A kinematic collider makes its whole object a body.
    std::vector<const GameObject*> kinematicObjects;
    const TransformsSettled settled;  // nothing moves while the shapes are gathered
    for (Collider* c : colliders_)
        if (c->kinematic && c->participates()) kinematicObjects.push_back(c->gameObject());
    std::sort(kinematicObjects.begin(), kinematicObjects.end());
    for (Collider* c : colliders_) {
        if (!c->participates()) continue;
        const GameObject* o = c->gameObject();
        const bool body = o->carriesBody() || std::binary_search(kinematicObjects.begin(), kinematicObjects.end(), o);
        const Collider::Prism p = c->prism();
        live.push_back({c, p, boundsOf(p), body});
    }

    // Every reported pair has a body on one side and a trigger on one side: a solid body is tried
    // against the triggers, a trigger body against every shape. Shapes are sorted along x, so
    // those whose bounds reach a body are found by two searches; the few wide ones are tried
    // against every body. The exact test decides.
    struct Index {
        std::vector<uint32_t> narrow, wide;
        std::vector<float> x0;  // narrow's left edges, ascending
    };
    auto makeIndex = [&](Index& index, bool triggersOnly) {
        for (uint32_t i = 0; i < live.size(); ++i) {
            if (triggersOnly && !live[i].c->isTrigger) continue;
            (!(live[i].b.x1 - live[i].b.x0 <= kWideShape) ? index.wide : index.narrow).push_back(i);
        }
        std::sort(index.narrow.begin(), index.narrow.end(),
                  [&](uint32_t a, uint32_t b) { return live[a].b.x0 < live[b].b.x0; });
        index.x0.resize(index.narrow.size());
        for (size_t k = 0; k < index.narrow.size(); ++k) index.x0[k] = live[index.narrow[k]].b.x0;
    };
    Index all, triggers;
    makeIndex(triggers, true);
    bool triggerBodies = false;
    for (const Entry& e : live) triggerBodies = triggerBodies || (e.body && e.c->isTrigger);
    if (triggerBodies) makeIndex(all, false);

    std::vector<Pair> now;
    auto tryPair = [&](const Entry& a, const Entry& b) {
        if (&a == &b) return;
        if (a.b.x1 < b.b.x0 || b.b.x1 < a.b.x0 || a.b.z1 < b.b.z0 || b.b.z1 < a.b.z0) return;
        if (!a.c->isTrigger && !b.c->isTrigger) return;
        if (a.c->gameObject() == b.c->gameObject()) return;
        if (!prismsOverlap(a.p, b.p)) return;
        const uint64_t s1 = a.c->serial(), s2 = b.c->serial();
        now.push_back({std::min(s1, s2), std::max(s1, s2)});
    };
    for (const Entry& a : live) {
        if (!a.body) continue;
        const Index& index = a.c->isTrigger ? all : triggers;
        // Narrow shapes start within kWideShape to the left of this one's right edge.
        const auto from = std::lower_bound(index.x0.begin(), index.x0.end(), a.b.x0 - kWideShape);
        const auto to = std::upper_bound(from, index.x0.end(), a.b.x1);
        for (auto it = from; it != to; ++it) tryPair(a, live[index.narrow[static_cast<size_t>(it - index.x0.begin())]]);
        for (uint32_t j : index.wide) tryPair(a, live[j]);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<Pair> entered, left;
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(entered));
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(left));
    contacts_ = now;

    // Both objects hear of the contact. Handlers may switch colliders off or
    // destroy objects, so each call re-checks both sides.
    auto deliver = [&](const Pair& pr, ContactKind kind) {
        Ref<Collider> a(bySerial(pr.a)), b(bySerial(pr.b));
        if (!a || !b || !a->participates() || !b->participates()) return;
        // The trigger's object hears of the other collider, and the other's object of the trigger.
        notify(a->gameObject(), *b, kind);
        if (!a || !b || !a->participates() || !b->participates()) return;
        notify(b->gameObject(), *a, kind);
    };
    for (const Pair& p : entered) deliver(p, ContactKind::Enter);
    for (const Pair& p : contacts_) deliver(p, ContactKind::Stay);
    for (const Pair& p : left) deliver(p, ContactKind::Exit);
}

// Scene files name colliders and the character mover by these.
static const TypeRegistrar<BoxCollider> regBox("BoxCollider");
static const TypeRegistrar<SphereCollider> regSphere("SphereCollider");
static const TypeRegistrar<CapsuleCollider> regCapsule("CapsuleCollider");
static const TypeRegistrar<CharacterMover> regMover("CharacterMover");

// Before the input system (order 2) reads the devices, as it always has.
static const SystemRegistrar<Physics> physicsSystemReg("physics", 1);

Physics& Engine::physics() { return *system<Physics>(); }

}  // namespace dusk
