#pragma once
// Tilts the follow camera about its x axis with `Look`, between a shallow
// tilt with a narrow view and a steep tilt with a wide one, coupled linearly.
#include "platform/core/Component.h"

namespace dusk {

class FollowCamera;

class CameraRotationScript : public Behaviour {
public:
    float mouseRotationSpeed = 10;   // degrees per scroll unit
    float gamepadRotationSpeed = 5;  // degrees per frame at full deflection
    float minRotation = 15, maxRotation = 45;
    float minFOV = 40, maxFOV = 60;
    float smoothness = 0.5f;  // per-frame blend towards the targets
    Ref<FollowCamera> followCamera;
    float targetTilt = 45;
    float targetFov = 60;
    float stickValue = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The tilt to approach, with the field of view that goes with it.
    void setTargetTilt(float tilt);

private:
    float clampTilt(float tilt) const;
};

}  // namespace dusk
