// The shop's sixteen purchases, pressed on the open panel by button name:
// prices and their growth, caps, effects, sounds and the tray.
#include <gtest/gtest.h>

#include <vector>

#include "shop/ShopRig.h"

namespace dusk::test {
namespace {

// Presses the shop's buttons on an open panel and checks what each purchase does to the money, the
// counters, the scene, the sound and the tray. An accepted purchase moves its price from count to
// totalMoney, so their sum stays constant and shows up any coin lost or made. A refusal is
// recognised by buySeedSound at pitch 0.2 and volume 0.6, with the money unchanged. Purchases take
// effect within the press itself, so most checks need no frame in between, while the oil gauge's
// flag and relighting need the clock to run.
void expectSound(const ShopRig& rig, const char* clip, float pitch, float volume) {
    const auto* s = rig.lastSound();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->clip, clip);
    EXPECT_FLOAT_EQ(s->pitch, pitch);
    EXPECT_FLOAT_EQ(s->volume, volume);
}

TEST(ShopPurchases, UpgradesCostTheSeriesAndStopAtTenWithTheRefusal) {
    // Each step grows by 4 more than the last: after k purchases the price is 10 + 2k(k + 1), so k
    // = 3 gives 34 and k = 9 gives 190.
    const std::vector<int> series = {10, 14, 22, 34, 50, 70, 94, 122, 154, 190};
    struct Case {
        const char* button;
        // Pointers to members let one loop read a different price and counter on the shop for each
        // button.
        int shopManager::*cost;
        int shopManager::*counter;
    };
    const Case cases[] = {
        {"BuyUpgrade1", &shopManager::costOfUpgrade1, &shopManager::numOfUpgrade1},
        {"BuyUpgrade2", &shopManager::costOfUpgrade2, &shopManager::numOfUpgrade2},
        {"BuyUpgrade3", &shopManager::costOfUpgrade3, &shopManager::numOfUpgrade3},
        {"BuyUpgrade4", &shopManager::costOfUpgrade4, &shopManager::numOfUpgrade4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ShopRig rig;
        rig.openPanel();
        rig.money->count = 760;  // exactly the ten purchases
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(rig.shop->*c.cost, series[k]);
            const int before = rig.money->count;
            ASSERT_TRUE(rig.press(c.button));
            EXPECT_EQ(before - rig.money->count, series[k]);
            EXPECT_EQ(rig.earned(), 760);
            EXPECT_EQ(rig.shop->*c.counter, k + 1);
            EXPECT_FLOAT_EQ(rig.card(c.button)->numberLevel, k + 1.0f);
            expectSound(rig, "buyUpgradeSound", 1, 0.8f);
            EXPECT_TRUE(rig.tray->isInState("bandejaMov2"));
        }
        EXPECT_EQ(rig.money->count, 0);
        // With money to spare, the eleventh press can only be refused because of the cap of ten.
        rig.money->count = 1000;
        ASSERT_TRUE(rig.press(c.button));  // the eleventh
        EXPECT_EQ(rig.shop->*c.counter, 10);
        EXPECT_EQ(rig.money->count, 1000);
        expectSound(rig, "buySeedSound", 0.2f, 0.6f);
        EXPECT_TRUE(rig.tray->isInState("bandejaMov1"));
    }
}

TEST(ShopPurchases, UpgradeEffectsOnTheCanTheWellAndThePlayer) {
    ShopRig rig;
    rig.openPanel();
    // Covers all the accepted presses: three of each upgrade cost 2 x (10 + 14 + 22) = 92, and the
    // speed upgrade 10 more.
    rig.money->count = 1000;
    for (int i = 0; i < 3; ++i) {
        rig.press("BuyUpgrade1");
        rig.press("BuyUpgrade2");
    }
    // Each can upgrade adds 24 to the capacity, so three lead from 100 to 172.
    EXPECT_FLOAT_EQ(rig.money->maxWater, 100 + 3 * 24);
    EXPECT_EQ(rig.well->refillSpeed, 17);

    // A sprint in progress ends before the new pace is set.
    rig.pc->speed = 9;
    rig.pc->regularSpeed = 5;
    const float multiplier = rig.pc->runSpeedMultiplier;
    rig.press("BuyUpgrade3");
    // The speed falls back to the regular 5 and then gains 0.13. Adding to the sprint's 9 would
    // give 9.13 and leave the player too fast for good.
    EXPECT_FLOAT_EQ(rig.pc->speed, 5.13f);
    EXPECT_FLOAT_EQ(rig.pc->regularSpeed, 5.13f);
    EXPECT_FLOAT_EQ(rig.pc->runSpeedMultiplier, multiplier + 0.019f);

    // Refused: the sprint keeps going.
    rig.money->count = 0;
    rig.pc->speed = 9;
    rig.press("BuyUpgrade3");
    // A refused purchase must not touch the speed, so the sprint may end only once the purchase is
    // accepted.
    EXPECT_FLOAT_EQ(rig.pc->speed, 9);
    EXPECT_EQ(rig.shop->numOfUpgrade3, 1);
}

TEST(ShopPurchases, RefusalStopsTheSourceAndChangesNothing) {
    ShopRig rig;
    rig.openPanel();
    // One coin below the lowest price in the list, so all twelve buttons refuse. The 4 in
    // totalMoney makes an unwanted change there visible too.
    rig.money->count = 9;
    rig.money->totalMoney = 4;
    rig.source->clip = Assets::find<AudioClip>("buyKeySound");
    // A looping clip never ends by itself, so if it is silent after a press, the press stopped it.
    rig.source->loop = true;
    rig.source->play();
    for (const char* b : {"BuyUpgrade1", "BuyUpgrade2", "BuyUpgrade3", "BuyUpgrade4", "BuyKey1", "BuyKey2", "BuyKey3",
                          "BuyKey4", "BuyMotor", "BuyOil", "BuyLanterns", "BuyBag"}) {
        SCOPED_TRACE(b);
        // The refusal before this one stopped the clip, so it has to be running again for this
        // button.
        rig.source->play();
        // Counted after play(), so that the one extra sound below is the refusal alone.
        const size_t before = rig.sounds();
        ASSERT_TRUE(rig.press(b));
        EXPECT_EQ(rig.sounds(), before + 1);
        // This concerns the source's own looping clip. The refusal sound is started apart from it
        // and is the last one recorded.
        EXPECT_FALSE(rig.source->clipPlaying());
        expectSound(rig, "buySeedSound", 0.2f, 0.6f);
        EXPECT_TRUE(rig.tray->isInState("bandejaMov1"));
        EXPECT_EQ(rig.money->count, 9);
        EXPECT_EQ(rig.money->totalMoney, 4);
    }
    EXPECT_TRUE(rig.object("BuyKey1")->activeSelf());
    EXPECT_FALSE(rig.gates[0]->haveKey);
}

TEST(ShopPurchases, KeyNOpensItsTwoGatesAndPutsSeedButtonNInItsPlace) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ShopRig rig;
        rig.openPanel();
        rig.money->count = 10;  // exactly the price
        const std::string key = "BuyKey" + std::to_string(n), seed = "BuySeed" + std::to_string(n);
        ASSERT_TRUE(rig.press(key));
        EXPECT_EQ(rig.money->count, 0);
        EXPECT_EQ(rig.money->totalMoney, 10);
        // Gates are paired by integer division: key 2 must unlock gates 2 and 3, as 2 / 2 and 3 /
        // 2 are both 1, and leave the other six locked.
        for (int g = 0; g < 8; ++g) EXPECT_EQ(rig.gates[g]->haveKey, g / 2 == n - 1) << g;
        EXPECT_FALSE(rig.object(key)->activeSelf());
        EXPECT_TRUE(rig.object(seed)->activeSelf());
        // The key's button has just been hidden, so the selection has to move to the seed button
        // or it would rest on an inactive object.
        EXPECT_EQ(UISystem::selected(), rig.object(seed));
        EXPECT_FLOAT_EQ(rig.card(key)->numberLevel, 1);
        expectSound(rig, "buyKeySound", 1, 0.2f);
        EXPECT_TRUE(rig.tray->isInState("bandejaMov3"));  // the seed button's card, selected last
    }
}

TEST(ShopPurchases, SeedsStopAtMaxSeedsAndTheBagRaisesItTo10_20_30) {
    ShopRig rig;
    rig.openPanel();
    rig.money->count = 10;
    rig.press("BuyKey2");  // seeds of kind 3 on sale
    // Replaces the balance, but the 10 paid for the key remain in totalMoney. That is why earned()
    // ends at 1010.
    rig.money->count = 1000;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(rig.press("BuySeed2"));
    // Button 2 fills numSeeds3: the counters run one ahead of the button names. Five seeds at 10
    // coins each also explain the 950 left below.
    EXPECT_EQ(rig.money->numSeeds3, 5);
    EXPECT_FLOAT_EQ(rig.card("BuySeed2")->numberLevel, 5);
    EXPECT_TRUE(rig.shop->seed3Icon->activeSelf());
    expectSound(rig, "buySeedSound", 1, 0.4f);
    rig.press("BuySeed2");
    EXPECT_EQ(rig.money->numSeeds3, 5);  // held = maxSeeds: refused
    EXPECT_EQ(rig.money->count, 950);
    expectSound(rig, "buySeedSound", 0.2f, 0.6f);

    const int prices[] = {60, 70, 85};
    const int maxima[] = {10, 20, 30};
    const char* suffixes[] = {"/10", "/20", "/30"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.shop->costOfBag, prices[i]);
        const int before = rig.money->count;
        rig.press("BuyBag");
        EXPECT_EQ(before - rig.money->count, prices[i]);
        EXPECT_EQ(rig.shop->maxSeeds, maxima[i]);
        EXPECT_EQ(rig.shop->numOfBag, i + 1);
        EXPECT_FLOAT_EQ(rig.card("BuyBag")->numberLevel, i + 1.0f);
        // All four seed cards get the new limit, including those whose seeds are not on sale yet
        // because their key has not been bought.
        for (const char* s : {"BuySeed1", "BuySeed2", "BuySeed3", "BuySeed4"})
            EXPECT_EQ(rig.card(s)->textBoxItemAmount, suffixes[i]);
        expectSound(rig, "buyMotorSound", 1, 0.75f);
    }
    // The third bag is the last, so the price stays at 85 and the next press is refused although
    // 735 coins are left.
    EXPECT_EQ(rig.shop->costOfBag, 85);
    const int before = rig.money->count;
    rig.press("BuyBag");
    EXPECT_EQ(rig.money->count, before);

    rig.money->numSeeds3 = 10;
    // Puts the limit back to the number held, so the next press is refused. After one seed is
    // planted, 9 of 10 leave room for exactly one more.
    rig.shop->maxSeeds = 10;
    rig.press("BuySeed2");
    EXPECT_EQ(rig.money->numSeeds3, 10);
    rig.money->numSeeds3 -= 1;  // planted one
    rig.press("BuySeed2");
    EXPECT_EQ(rig.money->numSeeds3, 10);
    EXPECT_EQ(rig.earned(), 1010);
}

TEST(ShopPurchases, AtMostTwoMotorsCarriedUntilTheBoatUsesOne) {
    ShopRig rig;
    rig.openPanel();
    rig.money->count = 100;
    rig.press("BuyMotor");
    rig.press("BuyMotor");
    EXPECT_EQ(rig.shop->numOfMotor, 2);
    EXPECT_FLOAT_EQ(rig.card("BuyMotor")->numberLevel, 2);
    expectSound(rig, "buyMotorSound", 1, 0.75f);
    rig.press("BuyMotor");
    EXPECT_EQ(rig.shop->numOfMotor, 2);
    // Two motors at 10 each were paid for and the third press was free of charge, so 80 remain.
    EXPECT_EQ(rig.money->count, 80);
    rig.shop->numOfMotor -= 1;  // the boat engine took one
    rig.press("BuyMotor");
    // The cap counts the motors held now and not those ever bought, so using one makes room again.
    // The price stays at 10 throughout.
    EXPECT_EQ(rig.shop->numOfMotor, 2);
    EXPECT_EQ(rig.money->count, 70);
    EXPECT_EQ(rig.shop->costOfMotor, 10);
}

TEST(ShopPurchases, OilIsRefusedUntilTheGaugeFallsTo95WhileThePanelIsShown) {
    ShopRig rig;
    rig.openPanel();
    rig.money->count = 1000;
    rig.oil->oilAmount = 20;
    // Switched off by hand, so that finding it on again later can only be the work of the
    // purchase.
    rig.shop->oilEdge->setActive(false);
    rig.press("BuyOil");
    // A purchase adds 50 to the gauge and costs 120. It also sets filledAlready, which blocks the
    // next one until a frame with the panel shown finds the oil at 95 or less.
    EXPECT_FLOAT_EQ(rig.oil->oilAmount, 70);
    EXPECT_EQ(rig.shop->filledAlready, 1);
    EXPECT_EQ(rig.money->count, 880);
    expectSound(rig, "buyMotorSound", 1, 0.75f);
    EXPECT_FALSE(rig.shop->oilEdge->activeSelf());
    rig.h.run(0.2);
    EXPECT_TRUE(rig.shop->oilEdge->activeSelf());  // relit 0.15 s later
    // The panel is open and the oil is at 70: the next frame allows a purchase again.
    EXPECT_EQ(rig.shop->filledAlready, 0);

    rig.oil->oilAmount = 96;
    rig.press("BuyOil");
    // The gauge may go past 100: 96 + 50 is kept as 146 and not cut off.
    EXPECT_FLOAT_EQ(rig.oil->oilAmount, 146);
    rig.h.run(0.1);
    rig.press("BuyOil");  // still above 95
    // Only two purchases were charged, 1000 - 2 x 120. The third was refused by the flag, as the
    // money would have covered it.
    EXPECT_EQ(rig.money->count, 760);
    EXPECT_EQ(rig.shop->filledAlready, 1);
    EXPECT_EQ(rig.image("BuyOil")->color, (Color{0.35f, 0.35f, 0.35f, 1}));

    // Closed panel: the gauge falling does not clear the flag.
    rig.leaveWorkbench();
    rig.oil->oilAmount = 50;
    rig.h.run(0.5);
    EXPECT_EQ(rig.shop->filledAlready, 1);
    rig.openPanel();
    // Nothing but the opened panel differs from the check before, so the flag is cleared by the
    // shown panel's refresh.
    EXPECT_EQ(rig.shop->filledAlready, 0);
    EXPECT_FLOAT_EQ(rig.card("BuyOil")->numberLevel, 50);
    rig.oil->oilAmount = 49.2f;
    rig.h.frames(1);
    // 49.2 is shown as 50. Rounding down or to the nearest whole number would give 49.
    EXPECT_FLOAT_EQ(rig.card("BuyOil")->numberLevel, 50);  // the ceiling
}

TEST(ShopPurchases, LanternsWidenTheLightsAndLightTheBoatAtThree) {
    ShopRig rig;
    rig.openPanel();
    // The sum of the three prices, 240 + 250 + 260, so the money runs out exactly with the last
    // lantern.
    rig.money->count = 750;
    struct Step {
        int price;
        float lanternRange, playerRange;
        bool boatLit;
    };
    // Each purchase widens the placed lanterns by 0.9 and the player's light by 0.5. The boat's
    // lights change only with the third.
    const Step steps[] = {{240, 5.6f, 6.2f, false}, {250, 6.5f, 6.7f, false}, {260, 7.4f, 7.2f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.price);
        EXPECT_EQ(rig.shop->costOfLanterns, s.price);
        rig.press("BuyLanterns");
        for (Light* l : rig.placedLanterns) EXPECT_FLOAT_EQ(l->range, s.lanternRange);
        EXPECT_FLOAT_EQ(rig.playerLight->range, s.playerRange);
        for (const auto& lit : rig.shop->lanternsOn) EXPECT_TRUE(lit->activeSelf());
        EXPECT_EQ(rig.shop->boatOnLight1->activeSelf(), s.boatLit);
        EXPECT_EQ(rig.shop->boatOnLight2->activeSelf(), s.boatLit);
        EXPECT_EQ(rig.shop->boatLight->activeSelf(), s.boatLit);
        // The unlit and lit boat objects are exact opposites at each step, so both sets are never
        // visible together.
        EXPECT_EQ(rig.shop->boatOffLight1->activeSelf(), !s.boatLit);
        EXPECT_EQ(rig.shop->boatOffLight2->activeSelf(), !s.boatLit);
        expectSound(rig, "buyMotorSound", 1, 0.8f);
    }
    EXPECT_EQ(rig.money->count, 0);
    rig.money->count = 1000;
    // The 1000 coins would cover another one, so this refusal comes from the cap of three.
    rig.press("BuyLanterns");
    EXPECT_EQ(rig.shop->numOfLanterns, 3);
    EXPECT_EQ(rig.money->count, 1000);
}

TEST(ShopPurchases, TheLanternSoundIsNotStoppedFirstButTheMotorsIs) {
    ShopRig rig;
    rig.openPanel();
    rig.money->count = 1000;
    rig.source->clip = Assets::find<AudioClip>("buyKeySound");
    rig.source->loop = true;
    rig.source->play();
    // The lanterns have to come first: the motor's purchase silences the looping clip, and nothing
    // would be left to show that the lanterns let it play on.
    rig.press("BuyLanterns");
    EXPECT_TRUE(rig.source->clipPlaying());
    rig.press("BuyMotor");
    EXPECT_FALSE(rig.source->clipPlaying());
}

}  // namespace
}  // namespace dusk::test
