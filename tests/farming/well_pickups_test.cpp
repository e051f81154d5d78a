// The well, the first seeds and the sticks on the ground.
#include <gtest/gtest.h>

#include "FarmRig.h"
#include "farming/firstSeed.h"
#include "farming/getWater.h"
#include "farming/recycler.h"
#include "farming/takeStick.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"

namespace dusk::test {
namespace {

// Adds a well to the farm scene and reads its two animators. The handle and the bucket are
// separate objects, so each flag is looked up on its own part.
struct WellRig : FarmRig {
    WellRig() : FarmRig(R"({"prefab": "Well", "name": "Well"})") {}
    getWater* well() const { return component<getWater>("Well"); }
    bool spinning() const { return component<Animator>("Well/Handle")->getBool("spin"); }
    bool down() const { return component<Animator>("Well/Bucket")->getBool("down"); }
};

// A number of speed upgrades and the fill rate expected from it: 8 plus 3 for each, so three
// upgrades give 17.
struct RateRow {
    int speedUpgrades;
    float perSecond;
};

void PrintTo(const RateRow& r, std::ostream* os) { *os << r.speedUpgrades << " upgrades"; }

class WellRateTest : public ::testing::TestWithParam<RateRow> {};

TEST_P(WellRateTest, HoldingFFillsTheCanAtTheRefillSpeed) {
    WellRig rig;
    // Far above the 34 units that the faster row draws, so neither row is cut short by a full can.
    rig.money->maxWater = 1000;
    rig.money->water = 0;
    rig.standAt("Well");
    rig.run(0.1);
    EXPECT_EQ(rig.well()->refillSpeed, 8);  // whatever the scene held
    // Added after the first frames, once the speed has been seen to be 8, so that the upgrade is
    // not overwritten by that starting value.
    rig.well()->refillSpeed += 3 * GetParam().speedUpgrades;
    rig.hold(Key::F, 2);
    // Halfway through the two-second hold; the next run ends 0.2 seconds after the key is
    // released.
    rig.run(1.0);
    EXPECT_TRUE(rig.spinning());
    EXPECT_TRUE(rig.down());
    EXPECT_TRUE(rig.shown("Well/Crank"));
    EXPECT_FALSE(rig.shown("Well/HoldF"));
    rig.run(1.2);
    // Two seconds give 16 or 34 units. The tolerance is 0.03 seconds' worth of water, room for a
    // frame at either end of the hold.
    EXPECT_NEAR(rig.money->water, 2 * GetParam().perSecond, GetParam().perSecond * 0.03);
    // Let go: the winch stops and the prompt comes back.
    EXPECT_FALSE(rig.spinning());
    EXPECT_FALSE(rig.shown("Well/Crank"));
    EXPECT_TRUE(rig.shown("Well/HoldF"));
}

INSTANTIATE_TEST_SUITE_P(Speeds, WellRateTest, ::testing::Values(RateRow{0, 8}, RateRow{3, 17}),
                         [](const auto& info) { return "Upgrades" + std::to_string(info.param.speedUpgrades); });

TEST(WellTest, RefillsFromBelowZeroAndStopsAtAFullCan) {
    WellRig rig;
    rig.money->maxWater = 20;
    rig.money->water = -6;
    rig.money->alreadyOut = true;
    rig.standAt("Well");
    rig.run(0.1);
    rig.hold(Key::F, 5);
    // One second at 8 units takes the can from -6 to about 2, so the debt below zero has to be
    // filled first.
    rig.run(1);
    EXPECT_NEAR(rig.money->water, 2, 0.3);
    EXPECT_TRUE(rig.shown("Canvas/Hud/Water/Edge"));
    rig.run(0.2);
    EXPECT_FALSE(rig.money->alreadyOut);  // the dry-can signal re-armed a second after drawing
    // From -6 to 20 takes 26 / 8 = 3.25 seconds. At 4.2 seconds F is still held, so it is the full
    // can that stops the winch.
    rig.run(3);
    EXPECT_FLOAT_EQ(rig.money->water, 20);  // moneyCount clamps the last step's overshoot
    EXPECT_FALSE(rig.spinning());
    EXPECT_FALSE(rig.shown("Well/HoldF"));
    EXPECT_FALSE(rig.shown("Well/Crank"));
}

TEST(WellTest, HoldingAtAFullCanShowsNeitherPromptNorAnimationAndLeavingStops) {
    WellRig rig;
    rig.standAt("Well");
    rig.run(0.1);
    rig.hold(Key::F, 1);
    rig.run(0.5);
    EXPECT_FALSE(rig.spinning());
    EXPECT_FALSE(rig.shown("Well/HoldF"));
    // With room in the can, the same key in the same place now starts the winch.
    rig.money->water = 10;
    rig.hold(Key::F, 2);
    rig.run(0.3);
    EXPECT_TRUE(rig.spinning());
    // The two-second hold has barely begun, so it is the leaving that stops the winch, not a
    // release.
    rig.walkAway();
    rig.run(0.1);
    EXPECT_FALSE(rig.spinning());
    EXPECT_FALSE(rig.down());
    EXPECT_FALSE(rig.shown("Well/Crank"));
    EXPECT_FALSE(rig.shown("Well/HoldF"));
}

TEST(WellTest, GamepadSouthHeldDraws) {
    WellRig rig;
    rig.money->water = 0;
    rig.standAt("Well");
    rig.run(0.1);
    rig.holdPad(PadButton::South, 1);
    rig.run(1.1);
    // One second of holding at the base speed gives 8 units, the same as with F.
    EXPECT_NEAR(rig.money->water, 8, 0.3);
}

// Puts the seeds and a plain DoorBlock object into the farm scene, and checks that the prefab has
// found both door triggers.
struct SeedRig : FarmRig {
    SeedRig() : FarmRig(R"({"prefab": "FirstSeeds", "name": "FirstSeeds"}, {"name": "DoorBlock"})") {
        object("FirstSeeds")->setActive(true);  // as the wake-up drops them
        auto* seeds = component<firstSeed>("FirstSeeds");
        EXPECT_EQ(seeds->doorTriggerExt.get(), object("Cabin/DoorOutside"));  // wired by the prefab
        EXPECT_EQ(seeds->doorTriggerInt.get(), object("Cabin/DoorInside"));
        // Linked by hand because DoorBlock belongs to this test's scene alone. Taking the seeds
        // must hide it.
        seeds->doorColl = object("DoorBlock");
    }
};

TEST(FirstSeedTest, TakingTheSeedsGivesFiveAndOpensTheCabinDoorOnce) {
    SeedRig rig;
    rig.standAt("FirstSeeds");
    rig.run(0.1);
    // This pointer is used just before the pickup; the object it belongs to is gone by the end of
    // the test.
    Outline* glow = rig.component<Outline>("FirstSeeds/Sprite");
    EXPECT_TRUE(glow->enabled());
    rig.press(Key::F);
    rig.run(0.04);
    EXPECT_EQ(rig.money->numSeeds1, 5);
    EXPECT_TRUE(rig.shown("Canvas/Hotbar/Pages/Page1/Slot1/Icon"));
    EXPECT_FALSE(rig.shown("FirstSeeds/Sprite"));
    EXPECT_FALSE(rig.shown("FirstSeeds/Shadow"));
    EXPECT_TRUE(rig.shown("Cabin/DoorOutside"));
    EXPECT_TRUE(rig.shown("Cabin/DoorInside"));
    EXPECT_FALSE(rig.shown("DoorBlock"));
    EXPECT_EQ(FarmRig::played("seeds_pick"), 1);
    // A second press before the seeds are gone gives nothing: their trigger is off.
    rig.press(Key::F);
    rig.run(0.1);
    EXPECT_EQ(rig.money->numSeeds1, 5);
    rig.run(0.3);
    // The seeds vanish at the pickup, but their object goes a little later: about 0.44 seconds
    // after the press the lookup finds nothing.
    EXPECT_EQ(rig.object("FirstSeeds"), nullptr);
}

TEST(FirstSeedTest, NoPickupWithoutThePressAndTheGlowFollowsThePlayer) {
    SeedRig rig;
    rig.standAt("FirstSeeds");
    // Half a second of standing there must light the glow and give nothing.
    rig.run(0.5);
    EXPECT_EQ(rig.money->numSeeds1, 0);
    EXPECT_TRUE(rig.component<Outline>("FirstSeeds/Sprite")->enabled());
    rig.walkAway();
    rig.run(0.1);
    EXPECT_FALSE(rig.component<Outline>("FirstSeeds/Sprite")->enabled());
    EXPECT_FALSE(rig.shown("Cabin/DoorOutside"));
    EXPECT_TRUE(rig.shown("DoorBlock"));
}

TEST(TakeStickTest, HoldingFTakesOneStickAndUnlocksTheRecyclerSlot) {
    FarmRig rig(R"({"prefab": "Stick", "name": "Stick"})");
    rig.standAt("Stick");
    rig.run(0.1);
    EXPECT_TRUE(rig.shown("Stick/Picture/Outline"));
    // Checks the slot's own flag, because the panel above it is closed and would hide it either
    // way.
    EXPECT_FALSE(rig.object("Canvas/RecyclerPanel/Frame/StickSlot")->activeSelf());  // no stick sold here yet
    rig.hold(Key::F, 1);
    rig.run(1.1);
    EXPECT_EQ(rig.money->numStick, 1);
    EXPECT_FALSE(rig.shown("Stick/Picture"));
    EXPECT_TRUE(rig.shown("Canvas/Hotbar/Pages/Page2/Stick/Icon"));
    EXPECT_TRUE(rig.object("Canvas/RecyclerPanel/Frame/StickSlot")->activeSelf());
    EXPECT_TRUE(rig.component<recycler>("Recycler")->stickUnlock);
    // With the collider off, this spot can't give a second stick.
    EXPECT_FALSE(rig.component<BoxCollider>("Stick")->enabled());
    EXPECT_EQ(FarmRig::played("item_pickup"), 1);
}

}  // namespace
}  // namespace dusk::test
