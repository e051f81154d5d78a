#pragma once
// The scene camera: follows a target with an offset and damping, has a field
// of view, and shakes from impulses that decay to nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace dusk {

class FollowCamera : public Component {
public:
    Ref<GameObject> follow;
    Vec3 offset{0, 10, -10};  // world space, from the target (when distance is 0)
    // Above 0: the camera sits this far back along its own view direction from
    // target + framing, so any tilt keeps the target framed the same way.
    float distance = 0;
    Vec3 framing{};          // world offset of the point looked at, from the target
    float damping = 0.5f;    // seconds to cover ~99% of the way; 0 snaps
    float fieldOfView = 60;  // degrees, vertical
    Vec3 rotation{};         // degrees, added to the object's own rotation angles

    // The camera object's position before shake (the object itself moves here).
    Vec3 basePosition() const;
    // Where the view is drawn from and how it is turned, shake included.
    Vec3 viewPosition() const { return basePosition() + shakeOffset_; }
    Vec3 viewRotation() const;
    Vec3 shakeOffset() const { return shakeOffset_; }
    bool shaking() const { return !impulses_.empty(); }
    // Shake impulses asked for since the camera was made.
    int impulsesReceived() const { return impulsesReceived_; }
    // "impulses" (received so far), "shaking".
    void inspect(FieldVisitor& v) override {
        int n = impulsesReceived_;
        bool s = shaking();
        v("impulses", n);
        v("shaking", s);
    }

    // Adds a shake of the given strength lasting `duration` seconds.
    void addImpulse(float strength, float duration);
    // How much of every shake is seen (a player setting, 0..1); impulses and
    // their timing are untouched, only the view's offset and roll scale.
    static void setShakeScale(float scale);
    static float shakeScale();
    // Moves towards the target and advances the shake by dt (scaled time).
    void step(float dt);
    // Puts the camera on its target at once.
    void snap();
    // Where the camera wants to be for a target at `target` (no damping, no shake).
    Vec3 goalFor(Vec3 target) const;
    // The unit direction the view looks along (shake left out).
    Vec3 viewDirection() const;

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    struct Impulse {
        float strength;
        float duration;
        float age = 0;
    };
    std::vector<Impulse> impulses_;
    int impulsesReceived_ = 0;
    Vec3 shakeOffset_{};
    float shakeRoll_ = 0;
    float shakeClock_ = 0;
    bool placed_ = false;
};

// Raises shakes on every follow camera.
class ImpulseSource : public Component {
public:
    float strength = 1;
    float duration = 0.5f;  // seconds until a shake has decayed to nothing

    void generateImpulse() { generateImpulse(strength); }
    void generateImpulse(float strength);

    void reflect(FieldVisitor& v) override;
};

class CameraSystem : public System {
public:
    void late(Engine& e) override;
};

}  // namespace dusk
