// The lantern (toggle on release, light fades, empty oil, death, refills)
// and the oil gauge (burning, the -0.1 floor, the cut above 101, the gauge).
#include "world/lantern.h"

#include <gtest/gtest.h>

#include "input/InputActions.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "world/WorldRig.h"

namespace dusk::test {
namespace {

// A lantern and its oil gauge run together in a simulated engine, and the tests check light, pose,
// sounds and oil after input and elapsed time. LanternRig wires the two both ways: the lamp
// reaches the gauge through oilManager, and the gauge reaches the lamp's object through player.
// Tests press keys, set fields or call operations, then advance time so that both react. The rig's
// constructor already runs one frame and clears the play log, so later counts start from zero.
// Sprites are looked up by name in the global Assets store and added on first use, so successive
// rigs share them.
const Sprite* sprite(const char* name) {
    if (const auto* s = Assets::find<Sprite>(name)) return s;
    return static_cast<const Sprite*>(Assets::add(std::make_unique<Sprite>(name, 1, 1)));
}

// The defaults are 100 oil, 1 oil burnt per second and 0.02 s frames. The lantern starts put away,
// so no oil burns until a test equips it.
struct LanternRig {
    explicit LanternRig(float oil = 100, float waste = 1, double frameTime = 0.02) : h(frameTime) {
        Engine& e = *h.engine;
        e.beginBatch();
        GameObject* player = e.create("Player");
        pose = player->addComponent<Animator>();
        pose->controller = statesController("testLanternPose", "", R"({"name": "lanternEquipped", "type": "flag"})");
        pc = player->addComponent<playerController>();
        pc->setEnabled(false);  // only its isDead is read here
        light = e.create("Light", player)->addComponent<Light>();
        light->intensity = 0.2f;
        img = e.create("LanternImg", player);
        imgSprite = img->addComponent<SpriteRenderer>();
        // The image begins with the lit sprite, so the change to testLanternOff when the oil runs
        // out can be seen.
        imgSprite->sprite = sprite("testLanternOn");
        glow = e.create("Glow", player);
        sfx = e.create("Sfx", player)->addComponent<AudioSource>();
        lightOnSource = e.create("LightOn", player)->addComponent<AudioSource>();
        emptySource = e.create("Empty", player)->addComponent<AudioSource>();
        emptySource->clip = testClip("testOilOut", 0.3f);
        lamp = player->addComponent<lantern>();
        lamp->lanternUnequipped = true;
        lamp->lanternLight = light;
        // This equals the light's starting intensity, so a rig at rest is already at its dark
        // level and any other reading means that a fade has run.
        lamp->intensityOff = 0.2f;
        lamp->intensityOn = 2;
        lamp->player = pose;
        lamp->lanternImg = img;
        lamp->lanternLightImg = glow;
        lamp->lanternOn = sprite("testLanternOn");
        lamp->lanternOff = sprite("testLanternOff");
        lamp->lanternEquipSFX = testClip("testEquip", 0.3f);
        lamp->lanternUnequipSFX = testClip("testUnequip", 0.3f);
        lamp->lanternLightOnSFX = testClip("testLightOn", 0.3f);
        lamp->lanternSFX = sfx;
        lamp->lanternLightOn = lightOnSource;
        lamp->lanternEmptyOil = emptySource;
        lamp->playerController = pc;

        GameObject* gauge = e.create("OilGauge");
        slider = e.create("Slider", gauge)->addComponent<Slider>();
        edge = e.create("Edge", gauge);
        bar = gauge->addComponent<oilBar>();
        bar->oilAmount = oil;
        bar->maxOil = 100;
        bar->wastePerSecond = waste;
        bar->oilSlider = slider;
        // The gauge is given the object that carries the lantern component, not the component
        // itself.
        bar->player = player;
        bar->oilEdge = edge;
        lamp->oilManager = gauge;
        e.endBatch();
        // One frame lets both behaviours start, and any sound from it is dropped before the test
        // begins.
        h.frames(1);
        AudioSystem::clearPlayed();
    }
    // The press is stamped just after the current time, and three frames leave room for both press
    // and release, which is needed because the toggle happens on release.
    void pressR() {
        h.input.press(h.now() + 0.001, Key::R);
        h.frames(3);
    }
    // The harness comes first among the members, so its engine exists before the constructor body
    // uses it and it is destroyed last.
    Harness h;
    Animator* pose;
    playerController* pc;
    Light* light;
    GameObject *img, *glow, *edge;
    SpriteRenderer* imgSprite;
    AudioSource *sfx, *lightOnSource, *emptySource;
    lantern* lamp;
    Slider* slider;
    oilBar* bar;
};

TEST(Lantern, TogglesOnReleaseOnlyWithSoundPoseAndFades) {
    LanternRig r;
    // The key is down for 1 s: after 0.9 s nothing may have changed, and after 1.1 s the release
    // has been seen.
    r.h.input.hold(r.h.now() + 0.001, Key::R, 1);
    r.h.run(0.9);
    EXPECT_TRUE(r.lamp->lanternUnequipped);  // held: nothing yet
    r.h.run(0.2);
    EXPECT_FALSE(r.lamp->lanternUnequipped);
    EXPECT_TRUE(r.pose->getBool("lanternEquipped"));
    EXPECT_EQ(r.sfx->clip->name(), "testEquip");
    EXPECT_EQ(playedCount("testEquip"), 1);
    EXPECT_EQ(playedCount("testLightOn"), 1);
    // Half way, the light blends towards intensityOn; the end is 3 whatever intensityOn says.
    r.h.run(0.15);
    // The release came near 1.0 s and the clock is now near 1.25 s, so the fade is under way but
    // not finished.
    EXPECT_GT(r.light->intensity, 0.2f);
    EXPECT_LT(r.light->intensity, 2);
    r.h.run(0.5);
    EXPECT_EQ(r.light->intensity, 3);

    r.pressR();
    EXPECT_TRUE(r.lamp->lanternUnequipped);
    EXPECT_FALSE(r.pose->getBool("lanternEquipped"));
    EXPECT_EQ(r.sfx->clip->name(), "testUnequip");
    r.h.run(0.6);
    EXPECT_EQ(r.light->intensity, 0.2f);

    // The gamepad's north button, also on release.
    r.h.input.holdPad(r.h.now() + 0.001, PadButton::North, 0.5);
    // After 0.3 s the 0.5 s hold is still going; after 0.6 s it has ended.
    r.h.run(0.3);
    EXPECT_TRUE(r.lamp->lanternUnequipped);
    r.h.run(0.3);
    EXPECT_FALSE(r.lamp->lanternUnequipped);
}

TEST(Lantern, BurnsOilWhileOutAndFallsDarkWhenEmpty) {
    // With 1 oil at 2 a second the tank lasts 0.5 s: some is left after the first 0.3 s, and none
    // after 0.4 s more.
    LanternRig r(1, 2);
    r.pressR();
    r.h.run(0.3);
    EXPECT_LT(r.bar->oilAmount, 1);
    r.h.run(0.4);  // 1 oil at 2 a second
    // The gauge's own flag and the lantern's copy must both be set, since the lantern acts on
    // emptyOil.
    EXPECT_TRUE(r.bar->empty);
    EXPECT_TRUE(r.lamp->emptyOil);
    EXPECT_FALSE(r.edge->activeSelf());
    EXPECT_FALSE(r.glow->activeSelf());
    EXPECT_EQ(r.imgSprite->sprite->name(), "testLanternOff");
    EXPECT_EQ(playedCount("testOilOut"), 1);
    r.h.run(0.6);
    EXPECT_EQ(r.light->intensity, 0.2f);
    // Burning stops at the floor: the amount rests at or just below -0.1.
    r.h.run(2);
    EXPECT_LE(r.bar->oilAmount, -0.1f);
    // The frame that crosses the floor may overshoot by one step, 2 * 0.02 = 0.04, so the amount
    // can end as low as -0.14. The last term absorbs float rounding.
    EXPECT_GT(r.bar->oilAmount, -0.1f - 2 * 0.02f - 1e-4f);
    EXPECT_EQ(playedCount("testOilOut"), 1);  // once per emptying
}

TEST(Lantern, EquippingWithoutOilGivesPoseAndSoundButNoLight) {
    LanternRig r(0);
    r.h.frames(2);
    ASSERT_TRUE(r.lamp->emptyOil);
    // The wait lets the fade to dark finish, and the clear then removes the oil-out sound, so the
    // counts below belong to the key press.
    r.h.run(0.6);
    AudioSystem::clearPlayed();
    r.pressR();
    EXPECT_FALSE(r.lamp->lanternUnequipped);
    EXPECT_TRUE(r.pose->getBool("lanternEquipped"));
    EXPECT_EQ(playedCount("testEquip"), 1);
    EXPECT_EQ(playedCount("testLightOn"), 0);
    r.h.run(1);
    EXPECT_EQ(r.light->intensity, 0.2f);
}

TEST(Lantern, RefillsOfTheGauge) {
    struct Case {
        const char* name;
        float before, after;
    };
    // +50 at once; only amounts above 101 are cut back, to 100.
    const Case table[] = {{"from 60", 60, 100}, {"from 51", 51, 101}, {"from 20", 20, 70}, {"dry", -0.1f, 49.9f}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        LanternRig r(c.before, 1);
        r.bar->oilBarRefill();
        r.h.frames(1);
        // The lantern is put away, so the frame burns nothing; burning would take 0.02 and break
        // this tolerance.
        EXPECT_NEAR(r.bar->oilAmount, c.after, 1e-4f);
        EXPECT_FALSE(r.bar->empty);
    }
}

TEST(Lantern, RefillAfterRunningDryRelightsOnlyAnEquippedLantern) {
    for (bool equipped : {true, false}) {
        SCOPED_TRACE(equipped ? "equipped" : "put away");
        // 0.05 oil at 1 a second is gone within a few frames, so both cases run dry while the
        // lantern is equipped.
        LanternRig r(0.05f, 1);
        r.pressR();
        r.h.run(1);
        ASSERT_TRUE(r.lamp->emptyOil);
        // The lantern is put away only after running dry, so the two cases differ in nothing but
        // the equipped state at refill.
        if (!equipped) r.pressR();
        r.h.run(0.6);
        // The shop: +50 at once, refillOil 0.15 s later with the edge shown again.
        r.bar->oilBarRefill();
        r.h.run(0.15);
        r.edge->setActive(true);
        // refillOil is found by name, and it clears emptyOil and brings back the glow and the lit
        // sprite whether or not the lantern is equipped.
        findOperation(*r.lamp, "refillOil")();
        r.h.run(0.6);
        EXPECT_FALSE(r.lamp->emptyOil);
        EXPECT_TRUE(r.glow->activeSelf());
        EXPECT_EQ(r.imgSprite->sprite->name(), "testLanternOn");
        // An equipped lantern fades back up to 3 by itself; one put away keeps the dark 0.2.
        EXPECT_EQ(r.light->intensity, equipped ? 3 : 0.2f);
        if (!equipped) {
            r.pressR();
            r.h.run(0.6);
            EXPECT_EQ(r.light->intensity, 3);  // the light comes at the next equip
        }
    }
}

TEST(Lantern, WhilePausedTheToggleCountsButFadesAndBurningWait) {
    LanternRig r(50, 5);
    // Time scale 0 stops scaled time while frames and input go on, which is why the toggle still
    // registers.
    r.h.engine->time().setTimeScale(0);
    r.pressR();
    EXPECT_FALSE(r.lamp->lanternUnequipped);
    r.h.run(2);
    EXPECT_EQ(r.light->intensity, 0.2f);
    // Exact equality is meant: not even one frame's burn of 5 * 0.02 = 0.1 may be taken.
    EXPECT_EQ(r.bar->oilAmount, 50);
    r.h.engine->time().setTimeScale(1);
    // The fade requested during the pause now runs to its end without another press.
    r.h.run(0.6);
    EXPECT_EQ(r.light->intensity, 3);
    EXPECT_LT(r.bar->oilAmount, 50);
}

TEST(Lantern, DeathDropsThePoseAndIgnoresTheActionFromThenOn) {
    LanternRig r;
    r.pressR();
    r.h.run(0.6);
    // The flag is set by hand because the controller is disabled and will not change it.
    r.pc->isDead = true;
    r.h.frames(1);
    EXPECT_TRUE(r.lamp->deathHandled);
    EXPECT_FALSE(r.pose->getBool("lanternEquipped"));
    EXPECT_FALSE(r.lamp->lanternUnequipped);  // left as it was, and the light too
    EXPECT_EQ(r.light->intensity, 3);
    // After death a full press and release must leave lanternUnequipped as it was.
    r.pressR();
    EXPECT_FALSE(r.lamp->lanternUnequipped);
}

TEST(Lantern, TheGaugeFollowsTheOilSmoothly) {
    // With no waste the oil stays at 40 of 100, so the slider has a fixed target of 0.4.
    LanternRig r(40, 0);
    r.h.frames(1);
    const float first = r.slider->value();
    // After the first frames the slider has left zero but not reached 0.4, which shows that it
    // approaches the target instead of jumping.
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.4f);
    r.h.run(3);
    EXPECT_NEAR(r.slider->value(), 0.4f, 0.01f);
    // The blend factor is 3 times the frame time, 0.06 here, so it depends on the frame length
    // given to the rig.
    EXPECT_NEAR(r.bar->lerpSpeed, 3 * 0.02f, 1e-6f);
}

}  // namespace
}  // namespace dusk::test
