// Render state, the follow camera and its shake, particles, lines, placeholders.
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"

namespace dusk {
namespace {

// A player and a camera following it from 10 up and 10 back. The objects are created through
// engine(), so a test declares its harness before the Rig. The pointers are borrowed and nothing
// here deletes them.
struct Rig {
    GameObject* player;
    FollowCamera* cam;
    ImpulseSource* impulse;
    Rig() {
        player = engine().create("Player");
        GameObject* camObj = engine().create("Camera");
        cam = camObj->addComponent<FollowCamera>();
        cam->follow = player;
        cam->offset = {0, 10, -10};
        // The source sits on the player, not on the camera, so a shake seen in a test has
        // travelled from one object to the other.
        impulse = player->addComponent<ImpulseSource>();
    }
};

TEST(FollowCamera, FollowsWithOffsetAndDamping) {
    test::Harness h(0.01);
    Rig r;
    r.cam->damping = 0.5f;
    h.frames(1);
    EXPECT_EQ(r.cam->basePosition(), (Vec3{0, 10, -10})) << "placed on the target at once";
    r.player->setPosition({10, 0, 0});
    h.run(0.1);
    const float partway = r.cam->basePosition().x;
    EXPECT_GT(partway, 0.5f);
    EXPECT_LT(partway, 9.0f) << "damped, not snapped";
    // Together with the 0.1 s above this makes 0.55 s, just past the damping time of 0.5 s. Of the
    // 10 units to cover, at most 0.15 may remain.
    h.run(0.45);
    EXPECT_NEAR(r.cam->basePosition().x, 10, 0.15f) << "about 99% of the way after the damping time";
    engine().time().setTimeScale(0);
    r.player->setPosition({-10, 0, 0});
    // One second is twice the damping time, so a camera that ignored the time scale would by now
    // be close to -10.
    h.run(1.0);
    EXPECT_NEAR(r.cam->basePosition().x, 10, 0.15f) << "a paused game holds the camera";
    engine().time().setTimeScale(1);
    r.cam->damping = 0;
    h.frames(1);
    EXPECT_EQ(r.cam->basePosition(), (Vec3{-10, 10, -10})) << "no damping snaps";
}

TEST(FollowCamera, ShakeImpulsesDecayToNothing) {
    test::Harness h(0.01);
    Rig r;
    h.frames(1);
    // The timings below hang on this value: the early peak is taken over the first 0.1 s, the late
    // one from 0.4 to 0.45 s, and the last check falls at 0.65 s, after the end.
    r.impulse->duration = 0.5f;
    r.impulse->generateImpulse(0.5f);
    EXPECT_TRUE(r.cam->shaking());
    float early = 0, late = 0;
    for (int i = 0; i < 10; ++i) {
        h.frames(1);
        // The largest offset over several frames is kept because a shake can pass near zero in a
        // single frame.
        early = std::max(early, r.cam->shakeOffset().length());
    }
    h.run(0.3);
    for (int i = 0; i < 5; ++i) {
        h.frames(1);
        late = std::max(late, r.cam->shakeOffset().length());
    }
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(late, early) << "the shake weakens";
    h.run(0.2);
    EXPECT_FALSE(r.cam->shaking());
    // The comparison is exact, so the shake has to end at zero and not merely fade towards it.
    EXPECT_EQ(r.cam->shakeOffset(), (Vec3{}));
    EXPECT_EQ(r.cam->viewPosition(), r.cam->basePosition()) << "nothing left of the shake";
    EXPECT_EQ(r.cam->viewRotation(), r.cam->gameObject()->localEulerAngles);
}

TEST(FollowCamera, RepeatedImpulsesStillEndAndBadOnesAreIgnored) {
    test::Harness h(0.01);
    Rig r;
    // Death requests a shake every frame for 0.1 s.
    for (int i = 0; i < 10; ++i) {
        r.impulse->generateImpulse(0.5f);
        h.frames(1);
    }
    EXPECT_TRUE(r.cam->shaking());
    // Counted from after the last of ten overlapping requests, which use the source's default
    // duration.
    h.run(0.6);
    EXPECT_FALSE(r.cam->shaking());
    EXPECT_EQ(r.cam->shakeOffset(), (Vec3{}));
    // Zero strength, negative strength and a zero second argument. No frame runs before the check,
    // so they must be refused on request, not left to expire.
    r.impulse->generateImpulse(0);
    r.impulse->generateImpulse(-1);
    r.cam->addImpulse(1, 0);
    EXPECT_FALSE(r.cam->shaking());
}

TEST(FollowCamera, FieldOfViewAndRotationAreState) {
    test::Harness h;
    Rig r;
    r.cam->gameObject()->localEulerAngles = {45, 0, 0};
    r.cam->fieldOfView = 40;
    r.cam->rotation = {0, 10, 0};
    h.frames(1);
    // The view adds the object's own angles to the camera's extra rotation: 45 + 0, 0 + 10, 0 + 0.
    EXPECT_EQ(r.cam->viewRotation(), (Vec3{45, 10, 0}));
    EXPECT_EQ(r.cam->fieldOfView, 40);
}

TEST(ParticleEffect, EmitsWhilePlayingAndEmptiesAfterStop) {
    test::Harness h(0.01);
    auto* p = engine().create("Saw")->addComponent<ParticleEffect>();
    // Must be set before the first frame, or the effect would start by itself and the checks for
    // an idle one would fail.
    p->playOnAwake = false;
    p->emissionRate = 50;
    p->lifetime = 0.5f;
    p->startColor = {1, 0, 0, 1};
    h.frames(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0u);
    p->play();
    h.run(0.4);
    EXPECT_TRUE(p->isPlaying());
    // 50 per second for 0.4 s gives 20. None has expired yet, as each lives 0.5 s; the margin of 2
    // allows for frame rounding.
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 20.0, 2.0);
    EXPECT_EQ(p->particles().front().color, (Color{1, 0, 0, 1}));
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isAlive()) << "live particles fade out by themselves";
    // Longer than the 0.5 s lifetime, so even a particle emitted just before the stop is gone.
    h.run(0.6);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_FALSE(p->isAlive());
}

TEST(ParticleEffect, NonLoopingEffectStopsAfterItsDurationAndGravityPulls) {
    test::Harness h(0.01);
    auto* p = engine().create("Splash")->addComponent<ParticleEffect>();
    p->loop = false;
    p->duration = 0.2f;
    p->emissionRate = 100;
    // Longer than the whole test, so no particle expires and the count stays at what was emitted:
    // 100 per second for 0.2 s, or 20.
    p->lifetime = 5;
    p->speed = 1;
    p->gravity = 10;
    h.run(0.5);  // playOnAwake
    EXPECT_FALSE(p->isPlaying());
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 20.0, 2.0);
    h.run(0.5);
    // Emission ended after 0.2 s, so at 1 s each particle is about 0.8 s old or more. Gravity has
    // taken some 8 from a starting speed of 1, which points it down whatever its first direction.
    EXPECT_LT(p->particles().front().velocity.y, 0.0f) << "gravity turns them downwards";
}

TEST(LineDrawer, PointsWithinTheCountOnly) {
    test::Harness h;
    auto* line = engine().create("Rod")->addComponent<LineDrawer>();
    line->setPositionCount(2);
    line->setPosition(0, {1, 2, 3});
    line->setPosition(1, {4, 5, 6});
    // With a count of 2 the valid indexes are 0 and 1. The call is logged and dropped, and does
    // not grow the line.
    line->setPosition(2, {7, 8, 9});
    EXPECT_TRUE(h.logged("LineDrawer: index 2 outside 0..1 on Rod"));
    EXPECT_EQ(line->points(), (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    line->positionCount = 3;  // set as a field: the missing point reads as the origin
    EXPECT_EQ(line->points().size(), 3u);
    EXPECT_EQ(line->getPosition(2), (Vec3{}));
}

TEST(Render, PlaceholdersAmbientAndRegisteredTypes) {
    test::Harness h;
    const Sprite* s = Assets::find<Sprite>("placeholder");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, Sprite::placeholder());
    // Four bytes for each pixel. This is an ASSERT because the lines below index into the data;
    // they expect the first pixel to be magenta.
    ASSERT_EQ(s->pixels.size(), static_cast<size_t>(s->width * s->height * 4));
    EXPECT_EQ(s->pixels[0], 255);
    EXPECT_EQ(s->pixels[1], 0);
    EXPECT_EQ(s->pixels[2], 255);

    RenderSettings::setAmbientLight({0.1f, 0.1f, 0.3f, 1});
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.1f, 0.1f, 0.3f, 1}));

    for (const char* name : {"SpriteRenderer", "MeshRenderer", "Light", "ParticleEffect", "LineDrawer", "Outline",
                             "FollowCamera", "ImpulseSource"}) {
        const TypeInfo* t = TypeRegistry::find(name);
        ASSERT_NE(t, nullptr) << name;
        // An object made through the registry must report the same name it was looked up by.
        EXPECT_EQ(t->make()->typeName(), name);
    }
}

TEST(Render, ShortSpritePixelDataIsPadded) {
    // A 2 by 2 sprite needs 2 * 2 * 4 = 16 bytes but gets 4, one white pixel. The rest is filled
    // with zeros, so byte 4, the start of the second pixel, is 0.
    Sprite s("short", 2, 2, {255, 255, 255, 255});
    EXPECT_EQ(s.pixels.size(), 16u);
    EXPECT_EQ(s.pixels[4], 0);
}

}  // namespace
}  // namespace dusk
