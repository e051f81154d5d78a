// The follow camera: with a distance it sits back along its own view direction
// from the target, so every tilt keeps the target in the middle of the view;
// without one it keeps its fixed world offset.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/FollowCamera.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Degrees between where the camera looks and where the target is.
float angleToTarget(const FollowCamera& cam, Vec3 target) {
    const Vec3 to = target - cam.basePosition();
    const Vec3 f = cam.viewDirection();
    const float len = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    const float c = (to.x * f.x + to.y * f.y + to.z * f.z) / len;
    return std::acos(std::clamp(c, -1.0f, 1.0f)) / kDegToRad;
}

TEST(FollowCamera, ADistanceKeepsTheTargetFramedAtEveryTilt) {
    test::Harness h;
    GameObject* farmer = h.engine->create("Player");
    farmer->setPosition({3, 0, 2});
    GameObject* camObject = h.engine->create("Main Camera");
    auto* cam = camObject->addComponent<FollowCamera>();
    cam->follow = farmer;
    cam->damping = 0;
    cam->distance = 12.02f;
    for (float tilt : {15.0f, 30.0f, 45.0f, 60.0f, 80.0f}) {
        SCOPED_TRACE(tilt);
        camObject->localEulerAngles = {tilt, 0, 0};
        cam->snap();
        EXPECT_NEAR(angleToTarget(*cam, farmer->position()), 0, 0.05);
        const Vec3 d = farmer->position() - cam->basePosition();
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 12.02f, 1e-3);
    }
    // At 45 degrees it stands where the fixed offset [0, 8.5, -8.5] put it.
    camObject->localEulerAngles = {45, 0, 0};
    cam->snap();
    EXPECT_NEAR(cam->basePosition().y, 8.5f, 0.01f);
    EXPECT_NEAR(cam->basePosition().z, 2 - 8.5f, 0.01f);
    // Framing moves the point looked at: a little above the feet.
    cam->framing = {0, 1, 0};
    cam->snap();
    EXPECT_NEAR(angleToTarget(*cam, farmer->position() + Vec3{0, 1, 0}), 0, 0.05);
}

TEST(FollowCamera, WithoutADistanceTheOffsetStaysAndATiltLosesTheTarget) {
    test::Harness h;
    GameObject* farmer = h.engine->create("Player");
    GameObject* camObject = h.engine->create("Main Camera");
    auto* cam = camObject->addComponent<FollowCamera>();
    cam->follow = farmer;
    cam->offset = {0, 8.5f, -8.5f};
    cam->fieldOfView = 60;
    camObject->localEulerAngles = {15, 0, 0};
    cam->snap();
    EXPECT_EQ(cam->basePosition(), (Vec3{0, 8.5f, -8.5f}));
    // The old way: at 15 degrees the farmer falls out of a 60 degree view.
    EXPECT_GT(angleToTarget(*cam, farmer->position()), 30);
}

}  // namespace
}  // namespace dusk
