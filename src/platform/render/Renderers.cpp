/*
 * Keeps the drawable components listed in the engine's registries, exposes their fields to
 * visitors, and runs the particle simulation. Components join the registry of their own type on
 * attach and leave it on detach. In the late phase the render system walks the particle registry
 * and steps the effects that are active and enabled. The other components only hold state here,
 * and the ambient colour lives in a system of the current engine.
 */
#include "platform/render/Renderers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace dusk {
namespace {
// The registry is chosen by the static type T, so join and leave must be called with the same
// type. Without an engine both do nothing.
template <class T>
void join(T* t) {
    if (Engine::exists()) Engine::current().registry<T>().add(t);
}
template <class T>
void leave(T* t) {
    if (Engine::exists()) Engine::current().registry<T>().remove(t);
}

const TypeRegistrar<SpriteRenderer> regSprite("SpriteRenderer");
const TypeRegistrar<MeshRenderer> regMesh("MeshRenderer");
const TypeRegistrar<Light> regLight("Light");
const TypeRegistrar<ParticleEffect> regParticles("ParticleEffect");
const TypeRegistrar<LineDrawer> regLine("LineDrawer");
const TypeRegistrar<Outline> regOutline("Outline");
const SystemRegistrar<RenderSettings> regSettings("renderSettings", 55);
const SystemRegistrar<RenderSystem> regRender("render", 70);
}  // namespace

// ---------------------------------------------------------------- sprites, meshes, lights

void SpriteRenderer::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("sprite", sprite);
    v("sortingOrder", sortingOrder);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("castShadow", castShadow);
}
void SpriteRenderer::onAttach() { join(this); }
void SpriteRenderer::onDetach() { leave(this); }

void MeshRenderer::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("material", material);
    v("size", size);
    v("textureOffset", textureOffset);
    v("textureScale", textureScale);
    v("sortingOrder", sortingOrder);
}
void MeshRenderer::onAttach() { join(this); }
void MeshRenderer::onDetach() { leave(this); }

void Light::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("intensity", intensity);
    v("range", range);
    v("color", color);
}
void Light::onAttach() { join(this); }
void Light::onDetach() { leave(this); }

RenderSettings* RenderSettings::get() {
    return Engine::exists() ? Engine::current().system<RenderSettings>() : nullptr;
}
Color RenderSettings::ambientLight() {
    RenderSettings* s = get();
    // With no engine or no settings system, readers get the same grey that a new RenderSettings
    // starts with.
    return s ? s->ambient_ : Color{0.5f, 0.5f, 0.5f, 1};
}
void RenderSettings::setAmbientLight(Color c) {
    // Without a settings system the colour is dropped, not kept for later.
    if (RenderSettings* s = get()) s->ambient_ = c;
}

// ---------------------------------------------------------------- particles

float ParticleEffect::nextRandom() {
    // Own generator: effects must not disturb the game's seeded draws.
    seed_ ^= seed_ << 13;
    // The middle step of a xorshift: the state must never be 0, since shifts and xors would keep
    // it there for good.
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits over 2^24 fit a float exactly, so the result is in [0, 1) and never rounds
    // up to 1: 0x800000 gives 0.5.
    return (seed_ & 0xffffff) / float(0x1000000);
}

void ParticleEffect::play() {
    // An explicit play settles the pending play-on-awake, so the next step does not start the
    // effect a second time.
    awakePending_ = false;
    // Playing an effect that already runs restarts its duration but keeps the fraction of a
    // particle it is owed.
    if (!playing_) emitCarry_ = 0;
    playing_ = true;
    playTime_ = 0;
}

void ParticleEffect::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::emit(int count) {
    const Vec3 origin = gameObject() ? gameObject()->position() : Vec3{};
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
        // Upper hemisphere, a little cone around +y.
        const float a = nextRandom() * 6.2831853f;
        const float spread = nextRandom() * 0.5f;
        // The sideways part is below 0.5 against 1 upwards, so particles leave at most about 27
        // degrees off vertical. Normalising then gives them all the same speed.
        Vec3 dir{std::cos(a) * spread, 1, std::sin(a) * spread};
        Particle p;
        p.position = origin;
        p.velocity = dir.normalized() * speed;
        p.color = startColor;
        p.lifetime = lifetime > 0 ? lifetime : 0;
        p.size = startSize;
        particles_.push_back(p);
    }
}

// One step: settle play-on-awake, age and move the live particles, drop the expired, then emit.
// New particles come last, so they start at the origin with age 0 and first move on the next step.
void ParticleEffect::simulate(float dt) {
    if (awakePending_) {
        // Decided here rather than when shown, so fields set right after creation count.
        awakePending_ = false;
        if (playOnAwake) play();
    }
    // Placed after the awake decision, so an effect shown while time stands still already counts
    // as playing.
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position: at 1 upwards with gravity 10 and dt 0.1 it falls to 0
        // and the particle stays put this step.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Only emission ends here; particles left by a stopped effect have already been aged above.
    if (!playing_) return;
    playTime_ += dt;
    float emitting = dt;
    if (!loop && playTime_ >= duration) {
        // Only the part of the step before the end emits: duration 1, playTime_ going from 0.75 to
        // 1.25 with dt 0.5 leaves 0.25. The max covers an end that passed before this step, as
        // when `loop` is switched off late.
        emitting = std::max(0.0f, dt - (playTime_ - duration));
        playing_ = false;
    }
    // Fractions carry over so that low rates survive short steps: rate 10 for 0.25 s gives 2.5,
    // which emits 2 and keeps 0.5. Particles refused by maxParticles are not owed later.
    emitCarry_ += std::max(0.0f, emissionRate) * emitting;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    emit(n);
}

void ParticleEffect::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("emissionRate", emissionRate);
    v("startColor", startColor);
    v("lifetime", lifetime);
    v("speed", speed);
    v("gravity", gravity);
    v("startSize", startSize);
    v("maxParticles", maxParticles);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("duration", duration);
    v("sprite", sprite);
    v("glow", glow);
    v.operation("play", [this] { play(); });
    v.operation("stop", [this] { stop(); });
}
void ParticleEffect::onAttach() {
    join(this);
    // Mixes in the handle index so that effects do not all draw the same sequence.
    seed_ ^= static_cast<uint32_t>(handleId().index * 2654435761u);
    if (seed_ == 0) seed_ = 1;
}
void ParticleEffect::onDetach() { leave(this); }
void ParticleEffect::onEnable() { awakePending_ = true; }
void ParticleEffect::onDisable() {
    awakePending_ = false;
    // Clearing means an effect shown again starts empty instead of resuming with old particles.
    stop(true);
}

// ---------------------------------------------------------------- lines, outlines

void LineDrawer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount) {
        log("LineDrawer: index " + std::to_string(index) + " outside 0.." + std::to_string(positionCount - 1) +
            (gameObject() ? " on " + gameObject()->path() : std::string()));
        return;
    }
    // positionCount can be set directly or through reflection without resizing the vector, so it
    // is grown here before the write.
    if (positions.size() < static_cast<size_t>(positionCount)) positions.resize(positionCount);
    positions[index] = p;
}

Vec3 LineDrawer::getPosition(int index) const {
    // An index within positionCount may still have no stored point; it reads as a default Vec3,
    // without a log.
    if (index < 0 || index >= positionCount || static_cast<size_t>(index) >= positions.size()) return {};
    return positions[index];
}

void LineDrawer::setPositionCount(int n) {
    positionCount = std::max(0, n);
    // Shrinking discards the points past the new count; growing again brings back default ones.
    positions.resize(positionCount);
}

std::vector<Vec3> LineDrawer::points() const {
    // Copies what is stored up to the count, then pads: with positionCount 3, five stored points
    // give the first three, and two give those plus a default one.
    std::vector<Vec3> out(
        positions.begin(),
        positions.begin() + std::min(positions.size(), static_cast<size_t>(std::max(0, positionCount))));
    out.resize(std::max(0, positionCount));
    return out;
}

void LineDrawer::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("positionCount", positionCount);
    v("positions", positions);
    v("width", width);
    v("color", color);
}
void LineDrawer::onAttach() { join(this); }
void LineDrawer::onDetach() { leave(this); }

void Outline::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("width", width);
    v("color", color);
}
void Outline::onAttach() { join(this); }
void Outline::onDetach() { leave(this); }

// ---------------------------------------------------------------- system

void RenderSystem::late(Engine& e) {
    const float dt = static_cast<float>(e.time().delta);
    e.registry<ParticleEffect>().each([dt](ParticleEffect& p) {
        // Inactive or disabled effects are skipped whole, so they neither age nor emit.
        if (p.isActiveAndEnabled()) p.simulate(dt);
    });
}

}  // namespace dusk
