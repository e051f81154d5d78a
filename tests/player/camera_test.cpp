// The camera tilt: targets from the wheel and the right stick, the coupled
// field of view, the dead zone and the per-frame approach.
#include <gtest/gtest.h>

#include "platform/render/FollowCamera.h"
#include "player/CameraRotationScript.h"
#include "support/Harness.h"

namespace dusk::test {
namespace {

// Puts the camera and its tilt script on one object. The field of view of 33 and the angles 10,
// 20, 30 differ from the expected start values, so the first test can tell that the script
// overwrote them. Tests may still change script fields before running the first frame.
struct Rig {
    Rig() {
        GameObject* o = h.engine->create("Camera");
        camera = o->addComponent<FollowCamera>();
        camera->fieldOfView = 33;
        o->localEulerAngles = {10, 20, 30};
        tilt = o->addComponent<CameraRotationScript>();
    }
    float angleX() const { return camera->gameObject()->localEulerAngles.x; }
    Harness h{0.02};
    FollowCamera* camera;
    CameraRotationScript* tilt;
};

TEST(CameraTilt, StartsSteepAndWide) {
    Rig rig;
    rig.h.frames(1);
    EXPECT_EQ(rig.tilt->followCamera, rig.camera);
    EXPECT_EQ(rig.camera->gameObject()->localEulerAngles, (Vec3{45, 0, 0}));
    EXPECT_FLOAT_EQ(rig.tilt->targetTilt, 45);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60);
}

// The wheel moves the target tilt by 10 degrees per unit, clamped to 15..45, and the field of view
// follows linearly over 40..60. For a scroll of -0.5 the tilt is 45 - 5 = 40, and the field of
// view is 40 + (40 - 15) * 20 / 30 = 56.67, written as 850 / 15.
TEST(CameraTilt, WheelSetsTargetsWithTheCoupledFieldOfView) {
    struct Case {
        float scroll;  // one wheel turn from the start tilt of 45
        float tilt, fov;
    };
    const Case table[] = {
        {-1.5f, 30, 50},  // 45 - 15
        {-3, 15, 40},     // the shallow limit
        {-10, 15, 40},    // clamped
        {2, 45, 60},      // already at the steep limit
        {-0.5f, 40, 850.0f / 15},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.scroll);
        Rig rig;
        rig.h.frames(1);
        // The event is stamped half a frame ahead so that it falls inside the next 0.02 s frame.
        rig.h.input.scroll(rig.h.now() + 0.01, {0, c.scroll});
        rig.h.frames(1);
        EXPECT_FLOAT_EQ(rig.tilt->targetTilt, c.tilt);
        EXPECT_NEAR(rig.tilt->targetFov, c.fov, 1e-4);
        // Halving the remaining difference every frame.
        EXPECT_NEAR(rig.angleX(), 45 + (c.tilt - 45) / 2, 1e-4);
        EXPECT_NEAR(rig.camera->fieldOfView, 60 + (c.fov - 60) / 2, 1e-4);
        rig.h.frames(1);
        // Two halvings leave a quarter of the distance: heading from 45 to 15, the angle goes 45,
        // 30, 22.5.
        EXPECT_NEAR(rig.angleX(), 45 + (c.tilt - 45) * 0.75f, 1e-4);
        rig.h.frames(40);
        EXPECT_NEAR(rig.angleX(), c.tilt, 1e-3);
        EXPECT_NEAR(rig.camera->fieldOfView, c.fov, 1e-3);
        EXPECT_FLOAT_EQ(rig.camera->gameObject()->localEulerAngles.y, 0);
    }
}

TEST(CameraTilt, StickTiltsPerFrameBeyondItsDeadZone) {
    struct Case {
        float stick;
        int frames;
        float tilt;
    };
    const Case table[] = {
        {0.1f, 10, 45}, {-0.1f, 10, 45},  // dead zone
        {0.5f, 4, 35},                    // up: shallower, 2.5 a frame
        {1, 100, 15},                     // never past the limit
        {-1, 10, 45},                     // down from the steep limit
        {0.2f, 5, 40},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.stick << " x" << c.frames);
        Rig rig;
        rig.h.input.gamepad(0, true);
        rig.h.frames(1);
        // The hold spans c.frames frames of 0.02 s, with a 0.005 s margin against rounding. Full
        // deflection tilts 5 degrees a frame, so 0.2 held for five frames gives 45 - 5 * 1 = 40.
        // The five extra frames of the loop show that the target stays put after release.
        rig.h.input.stick(rig.h.now() + 0.001, 1, {0, c.stick}, c.frames * 0.02 + 0.005);
        float lowest = 45;
        for (int i = 0; i < c.frames + 5; ++i) {
            rig.h.frames(1);
            lowest = std::min(lowest, rig.tilt->targetTilt);
            EXPECT_GE(rig.tilt->targetTilt, 15);
            EXPECT_LE(rig.tilt->targetTilt, 45);
        }
        EXPECT_NEAR(rig.tilt->targetTilt, c.tilt, 1e-4);
    }
}

TEST(CameraTilt, AStickHeldWhenItsPadGoesAwayStopsTilting) {
    Rig rig;
    rig.h.input.gamepad(0, true);
    // The hold is scheduled for ten seconds, far beyond the run, so only the pad's removal at 0.1
    // can end the tilting.
    rig.h.input.stick(0.05, 1, {0, 0.5f}, 10);
    rig.h.input.gamepad(0.1, false);
    rig.h.run(0.1);
    const float atUnplug = rig.tilt->targetTilt;
    EXPECT_LT(atUnplug, 45);
    rig.h.run(1);
    EXPECT_FLOAT_EQ(rig.tilt->targetTilt, atUnplug);
    EXPECT_FLOAT_EQ(rig.tilt->stickValue, 0);
    // The wheel works again.
    rig.h.input.scroll(rig.h.now() + 0.01, {0, 1});
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(rig.tilt->targetTilt, std::min(45.0f, atUnplug + 10));
}

TEST(CameraTilt, SceneValuesChangeTheCoupling) {
    Rig rig;
    rig.tilt->minRotation = 20;
    rig.tilt->maxRotation = 60;
    rig.tilt->minFOV = 30;
    rig.tilt->maxFOV = 70;
    rig.tilt->mouseRotationSpeed = 4;
    rig.h.frames(1);
    // With a speed of 4, the scroll moves the target by -20 from 45, not from the new maximum of
    // 60, giving 25. The field of view is then 30 + (25 - 20) * 40 / 40 = 35.
    rig.h.input.scroll(rig.h.now() + 0.01, {0, -5});
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(rig.tilt->targetTilt, 25);
    EXPECT_FLOAT_EQ(rig.tilt->targetFov, 35);
    // Equal limits: no division by zero.
    rig.tilt->minRotation = rig.tilt->maxRotation = 30;
    rig.h.input.scroll(rig.h.now() + 0.01, {0, 1});
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(rig.tilt->targetTilt, 30);
    EXPECT_FALSE(std::isnan(rig.tilt->targetFov));
}

TEST(CameraTilt, TheBlendFactorStaysBetweenItsEnds) {
    struct Case {
        float smoothness;
        float afterOne, afterTwo;  // tilt after one and two frames, heading from 45 to 15
    };
    // Factors outside 0..1 act like the nearest end. With 0.25, the first frame covers a quarter
    // of 30 degrees, 45 to 37.5, and the second a quarter of the remaining 22.5, giving 31.875.
    const Case table[] = {
        {0.25f, 37.5f, 31.875f},
        {1, 15, 15},
        {2, 15, 15},   // would swing to -15 and back to 45 for ever
        {-1, 45, 45},  // would run away from the target
        {0, 45, 45},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.smoothness);
        Rig rig;
        rig.tilt->smoothness = c.smoothness;
        rig.h.frames(1);
        rig.h.input.scroll(rig.h.now() + 0.01, {0, -3});
        rig.h.frames(1);
        EXPECT_NEAR(rig.angleX(), c.afterOne, 1e-4);
        // Both values blend by the same factor, so the field of view moves 20 for every 30 degrees
        // of tilt: at 37.5 it is 60 - 5 = 55.
        EXPECT_NEAR(rig.camera->fieldOfView, 60 + (c.afterOne - 45) * 20 / 30, 1e-4);
        rig.h.frames(1);
        EXPECT_NEAR(rig.angleX(), c.afterTwo, 1e-4);
    }
}

}  // namespace
}  // namespace dusk::test
