#include "platform/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

namespace dusk {
namespace {
const TypeRegistrar<FollowCamera> regCamera("FollowCamera");
const TypeRegistrar<ImpulseSource> regImpulse("ImpulseSource");
const SystemRegistrar<CameraSystem> regCameraSystem("camera", 60);

// World units of sway per unit of impulse strength, and degrees of roll.
constexpr float kShakeDistance = 0.25f;
constexpr float kShakeRoll = 2.0f;
}  // namespace

Vec3 FollowCamera::basePosition() const { return gameObject() ? gameObject()->position() : Vec3{}; }

Vec3 FollowCamera::viewRotation() const {
    const Vec3 own = gameObject() ? gameObject()->localEulerAngles : Vec3{};
    return own + rotation + Vec3{0, 0, shakeRoll_};
}

void FollowCamera::addImpulse(float strength, float duration) {
    ++impulsesReceived_;
    if (!(strength > 0) || !(duration > 0)) return;
    impulses_.push_back({strength, duration, 0});
}

Vec3 FollowCamera::viewDirection() const {
    // Pitch (x) turns the view down, yaw (y) about the vertical; 0, 0 looks along +z.
    const Vec3 own = gameObject() ? gameObject()->localEulerAngles : Vec3{};
    const float pitch = (own.x + rotation.x) * kDegToRad, yaw = (own.y + rotation.y) * kDegToRad;
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

Vec3 FollowCamera::goalFor(Vec3 target) const {
    if (distance > 0) return target + framing - viewDirection() * distance;
    return target + offset;
}

void FollowCamera::snap() {
    if (GameObject* target = follow.get(); target && gameObject())
        gameObject()->setPosition(goalFor(target->position()));
    placed_ = true;
}

void FollowCamera::step(float dt) {
    GameObject* self = gameObject();
    if (!self) return;
    if (GameObject* target = follow.get()) {
        const Vec3 goal = goalFor(target->position());
        if (!placed_ || damping <= 0) {
            self->setPosition(goal);
            placed_ = true;
        } else if (dt > 0) {
            // Exponential approach: about 99% of the way after `damping` seconds, frame-rate independent.
            const float t = 1.0f - std::exp(-4.6f * dt / damping);
            self->setPosition(Vec3::lerp(self->position(), goal, t));
        }
    }
    if (dt <= 0) return;
    shakeClock_ += dt;
    float envelope = 0;
    for (auto& imp : impulses_) {
        imp.age += dt;
        const float left = std::max(0.0f, 1.0f - imp.age / imp.duration);
        envelope += imp.strength * left * left;
    }
    std::erase_if(impulses_, [](const Impulse& i) { return i.age >= i.duration; });
    if (impulses_.empty()) {
        shakeOffset_ = {};
        shakeRoll_ = 0;
        return;
    }
    const float c = shakeClock_;
    envelope *= shakeScale();
    shakeOffset_ = Vec3{std::sin(c * 47.0f), std::sin(c * 61.0f + 1.3f), 0} * (envelope * kShakeDistance);
    shakeRoll_ = std::sin(c * 53.0f + 0.7f) * envelope * kShakeRoll;
}

namespace {
float gShakeScale = 1;
}

void FollowCamera::setShakeScale(float scale) { gShakeScale = std::clamp(scale, 0.0f, 1.0f); }
float FollowCamera::shakeScale() { return gShakeScale; }

void FollowCamera::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("follow", follow);
    v("offset", offset);
    v("distance", distance);
    v("framing", framing);
    v("damping", damping);
    v("fieldOfView", fieldOfView);
    v("rotation", rotation);
}

void FollowCamera::onAttach() {
    if (Engine::exists()) Engine::current().registry<FollowCamera>().add(this);
}
void FollowCamera::onDetach() {
    if (Engine::exists()) Engine::current().registry<FollowCamera>().remove(this);
}

void ImpulseSource::generateImpulse(float s) {
    if (!Engine::exists()) return;
    const float d = duration;
    Engine::current().registry<FollowCamera>().each([s, d](FollowCamera& cam) { cam.addImpulse(s, d); });
}

void ImpulseSource::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("strength", strength);
    v("duration", duration);
    v.operation("generateImpulse", [this] { generateImpulse(); });
}

void CameraSystem::late(Engine& e) {
    const float dt = static_cast<float>(e.time().delta);
    e.registry<FollowCamera>().each([dt](FollowCamera& cam) {
        if (cam.isActiveAndEnabled()) cam.step(dt);
    });
}

}  // namespace dusk
