/*
 * Turns look input into a target tilt and field of view, then eases the camera towards both. start
 * sets the opening pose, and each update moves the targets first and blends afterwards. The
 * targets change together through setTargetTilt, which keeps the view's width tied to the tilt.
 */
#include "player/CameraRotationScript.h"

#include <algorithm>
#include <cmath>

#include "input/InputActions.h"
#include "platform/core/Engine.h"
#include "platform/render/FollowCamera.h"

namespace dusk {
namespace {
constexpr float tiltAtStart = 45;
}  // namespace

void CameraRotationScript::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("mouseRotationSpeed", mouseRotationSpeed);
    v("gamepadRotationSpeed", gamepadRotationSpeed);
    v("minRotation", minRotation);
    v("maxRotation", maxRotation);
    v("minFOV", minFOV);
    v("maxFOV", maxFOV);
    v("smoothness", smoothness);
    v("followCamera", followCamera);
    v("targetTilt", targetTilt);
    v("targetFov", targetFov);
    v("stickValue", stickValue);
}

void CameraRotationScript::start() {
    followCamera = getComponent<FollowCamera>();
    // Set directly rather than blended, so the scene opens in this pose.
    gameObject()->localEulerAngles = {tiltAtStart, 0, 0};
    targetTilt = tiltAtStart;
    targetFov = maxFOV;
    if (followCamera) followCamera->fieldOfView = maxFOV;
}

void CameraRotationScript::setTargetTilt(float tilt) {
    targetTilt = tilt;
    const float range = maxRotation - minRotation;
    // With the default ranges a tilt of 30 gives t = 0.5 and a field of view of 50. Equal limits
    // would divide by zero, so they give minFOV.
    const float t = range != 0 ? (tilt - minRotation) / range : 0;
    targetFov = lerp(minFOV, maxFOV, t);
}

float CameraRotationScript::clampTilt(float tilt) const {
    // std::clamp needs its low end first, so the limits are sorted in case the scene has them
    // swapped.
    return std::clamp(tilt, std::min(minRotation, maxRotation), std::max(minRotation, maxRotation));
}

void CameraRotationScript::update() {
    const InputState& in = engine().input();
    // A stick that was pushed when its pad went away must not keep tilting the camera.
    if (!lookStick(in, stickValue)) stickValue = 0;

    if (const float scroll = lookScroll(in); scroll != 0)
        setTargetTilt(clampTilt(targetTilt + scroll * mouseRotationSpeed));
    // The signs differ: positive scroll raises the tilt, a positive stick lowers it. The step is
    // per frame, not scaled by time.
    if (std::fabs(stickValue) > kLookDeadZone) setTargetTilt(clampTilt(targetTilt - stickValue * gamepadRotationSpeed));

    // A blend stays between its ends: a factor past 1 from the scene would swing past the target for ever.
    const float blend = std::clamp(smoothness, 0.0f, 1.0f);
    // At a blend of 0.5, going from 45 to 15 passes 30, then 22.5.
    gameObject()->localEulerAngles.x = lerp(gameObject()->localEulerAngles.x, targetTilt, blend);
    if (followCamera) followCamera->fieldOfView = lerp(followCamera->fieldOfView, targetFov, blend);
}

static const TypeRegistrar<CameraRotationScript> reg("CameraRotationScript");

}  // namespace dusk
