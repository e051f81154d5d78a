// Same seed, input script and frame time give the same final state.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/Physics.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Hashes every object's transform and every component's reflected fields.
class Hasher final : public FieldVisitor {
public:
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        // Each byte is folded into the result of those before it, so order counts as well as
        // content: the same fields visited in another order give another hash.
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void visit(const char* n, FieldRef f) override {
        // The variant holds a pointer to the field. Overload resolution on what it points to picks
        // one of the hash functions below, and types without their own overload fall to the
        // template.
        std::visit([&](auto* x) { hash(n, *x); }, f);
    }

private:
    template <class T>
    void hash(const char*, T& v) {
        // Hashes the raw bytes with no tolerance, so a float that differs only in its last bit
        // changes the result.
        bytes(&v, sizeof v);
    }
    void hash(const char*, bool& v) { bytes(&v, 1); }
    void hash(const char*, std::string& v) { bytes(v.data(), v.size()); }
    void hash(const char*, Ref<GameObject>& v) {
        // Hashes the path rather than the pointer, because addresses can differ between two runs
        // of the same world. An empty reference adds no bytes.
        std::string p = v ? v->path() : "";
        bytes(p.data(), p.size());
    }
    void hash(const char*, ComponentRefSlot& s) { bytes(s.get() ? "c" : "-", 1); }
    void hash(const char*, AssetSlot& s) {
        if (s.get()) bytes(s.get()->name().data(), s.get()->name().size());
    }
    void hash(const char* n, ListSlot& s) {
        for (size_t i = 0; i < s.size(); ++i) s.visitElement(i, *this, n);
    }
};

class Wanderer : public Behaviour {
public:
    float speed = 3;
    int turns = 0;
    Vec3 heading{1, 0, 0};
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("speed", speed);
        v("turns", turns);
        v("heading", heading);
    }
    void start() override { startSequence(turn()); }
    void update() override {
        float boost = engine().input().key(Key::LeftShift) ? 2.0f : 1.0f;
        getComponent<CharacterMover>()->move(heading * speed * boost * engine().time().deltaTime());
    }
    Sequence turn() {
        for (;;) {
            // All walkers draw their waits and headings from the engine's one generator, so the
            // order in which they resume decides who gets which number.
            co_await wait(engine().random().range(0.1f, 0.7f));
            const float a = engine().random().range(0, 360) * kDegToRad;
            heading = {std::cos(a), 0, std::sin(a)};
            ++turns;
        }
    }
};

// Each call makes its own harness and engine, and seeds the generator before any object exists to
// draw from it.
uint64_t runWorld(uint64_t seed, double frameTime) {
    test::Harness h(frameTime);
    h.engine->random().setSeed(seed);
    for (int i = 0; i < 30; ++i) {
        GameObject* o = h.engine->create("W" + std::to_string(i));
        // Six columns, two units apart: i = 7 lands at (2, 0, 2).
        o->localPosition = {float(i % 6) * 2, 0, float(i / 6) * 2};
        o->addComponent<CharacterMover>()->radius = 0.4f;
        o->addComponent<Wanderer>();
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* rock = h.engine->create("Rock" + std::to_string(i));
        rock->localPosition = {float(i) * 1.3f - 2, 0, 4};
        rock->addComponent<BoxCollider>();
    }
    h.input.hold(1.0, Key::LeftShift, 2.0);
    h.run(6.0);
    Hasher hash;
    for (auto& o : h.engine->allObjects()) {
        Vec3 p = o->position();
        hash("p", p);
        for (auto& c : o->components()) c->reflect(hash);
    }
    return hash.h;
}

TEST(Determinism, SameSeedSameInputSameFrameTimeSameState) {
    for (double ft : {1.0 / 60, 1.0 / 30}) {
        const uint64_t a = runWorld(7, ft), b = runWorld(7, ft);
        EXPECT_EQ(a, b) << "frame time " << ft;
        // A hash that ignored the world would pass the equality above, so another seed has to
        // change it.
        EXPECT_NE(a, runWorld(8, ft)) << "another seed, another run";
    }
}

}  // namespace
}  // namespace dusk
