// The crow's deliveries at the item spot, under fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "FarmRig.h"
#include "farming/itemGen.h"
#include "farming/recycler.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "player/playerController.h"

namespace dusk::test {
namespace {

// Adds the item spot to the farm scene under a known seed, with a first wait of 2 seconds and then
// 0.5 seconds between draws. The log is emptied last, so lines written while the scene was built
// don't count. The tests below work out draws and outcomes from log lines alone, which makes the
// exact wording of those lines part of what they check.
struct ItemRig : FarmRig {
    explicit ItemRig(uint64_t seed = 7) : FarmRig(R"({"prefab": "ItemSpot", "name": "ItemSpot"})") {
        h.engine->random().setSeed(seed);
        gen()->timeToStart = 2;
        gen()->timeToGenerateAgain = 0.5f;
        LogSink::clear();
    }
    itemGen* gen() const { return component<itemGen>("ItemSpot"); }
    BoxCollider* box() const { return component<BoxCollider>("ItemSpot"); }
    // Compares whole lines, so a line that merely contains the text is not counted.
    int count(const std::string& line) const {
        const auto& l = LogSink::lines();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    // A draw logs one of these three lines, so their sum is the number of draws, whatever came of
    // them.
    int draws() const { return count("Stick Selected") + count("Fiber Selected") + count("IrisCoin Selected"); }
    int successes() const { return count("Success Stick") + count("Success Fiber") + count("Success IrisCoin"); }
    // Runs until a delivery succeeds; returns the clock at that moment (or -1).
    double untilDelivery(double limit = 2000) {
        // The limit is counted from the current clock, so the helper can be called at any point of
        // a test.
        const double end = clock() + limit;
        while (clock() < end) {
            // Counting again before each single frame stops the run in the very frame of the
            // success. The three-second checks that follow a delivery are measured from that
            // moment.
            const int before = successes();
            h.frames(1);
            if (successes() > before) return clock();
        }
        // Callers assert that the result is above zero, so a run without a delivery fails there.
        return -1;
    }
};

TEST(ItemGenTest, NothingIsDrawnBeforeTheClockRuns) {
    ItemRig rig;
    // Thirty seconds is far beyond timeToStart, so waiting alone must not start the generator
    // while timeIsRunning is off.
    rig.run(30);
    EXPECT_EQ(rig.draws(), 0);
    EXPECT_FALSE(rig.gen()->generatorStarted);
    rig.component<playerController>("Player")->timeIsRunning = true;
    // With the first draw due at 2.0 seconds, 1.9 falls just short of it and the next 0.2 passes
    // it.
    rig.run(1.9);
    EXPECT_TRUE(rig.gen()->generatorStarted);
    EXPECT_EQ(rig.draws(), 0);
    rig.run(0.2);
    EXPECT_EQ(rig.draws(), 1);  // the first draw after timeToStart, then one each interval
    // The clock goes from 2.1 to 4.1 seconds, which takes in the draws at 2.5, 3.0, 3.5 and 4.0:
    // four more, five in all.
    rig.run(2.0);
    EXPECT_EQ(rig.draws(), 5);
}

TEST(ItemGenTest, EveryDrawLogsItsItemAndItsOutcome) {
    ItemRig rig;
    rig.component<playerController>("Player")->timeIsRunning = true;
    // Ends after the draw at 2.0 seconds and before the one at 2.5, so the log holds exactly one
    // pair of lines.
    rig.run(2.1);
    ASSERT_EQ(LogSink::lines().size(), 2u);
    const std::map<std::string, std::string> outcomes{
        {"Stick Selected", "Stick"}, {"Fiber Selected", "Fiber"}, {"IrisCoin Selected", "IrisCoin"}};
    const auto& first = LogSink::lines()[0];
    // Guards the lookup below, since at() throws on a key that is not in the map.
    ASSERT_TRUE(outcomes.count(first)) << first;
    const std::string& item = outcomes.at(first);
    EXPECT_TRUE(LogSink::lines()[1] == "Failed " + item || LogSink::lines()[1] == "Success " + item)
        << LogSink::lines()[1];
    // The chosen item is kept as a negative number: -1 stick, -2 fiber, -3 coin.
    EXPECT_EQ(rig.gen()->randomSelectItem, first == "Stick Selected" ? -1 : first == "Fiber Selected" ? -2 : -3);
}

TEST(ItemGenTest, ADeliveryDropsAfterThreeSecondsAndWaitsAloneUntilPickedUp) {
    ItemRig rig;
    rig.component<playerController>("Player")->timeIsRunning = true;
    EXPECT_FALSE(rig.box()->enabled());
    const double delivered = rig.untilDelivery();
    ASSERT_GT(delivered, 0);
    itemGen& g = *rig.gen();
    EXPECT_TRUE(g.filled);
    // Negating gives 1 to 3, and item - 1 then indexes every array below. The assertion keeps
    // those lookups within bounds.
    const int item = -g.randomSelectItem;
    ASSERT_TRUE(item >= 1 && item <= 3);
    const char* carried[] = {"ItemSpot/Crow/Stick", "ItemSpot/Crow/Fiber", "ItemSpot/Crow/IrisCoin"};
    const char* lying[] = {"ItemSpot/StickItem", "ItemSpot/FiberItem", "ItemSpot/IrisCoinItem"};
    EXPECT_TRUE(rig.shown("ItemSpot/Crow"));
    EXPECT_TRUE(rig.shown(carried[item - 1]));
    EXPECT_FALSE(rig.box()->enabled());
    // The checks at 2.9 and 3.1 seconds bracket the drop. Until then the item hangs from the crow
    // and the collider stays off, so there is nothing to pick up.
    rig.run(2.9);
    EXPECT_FALSE(rig.shown(lying[item - 1]));
    rig.run(0.2);
    EXPECT_TRUE(rig.shown(lying[item - 1]));
    EXPECT_FALSE(rig.object(carried[item - 1])->activeSelf());
    EXPECT_TRUE(rig.box()->enabled());
    rig.run(3);
    EXPECT_FALSE(rig.shown("ItemSpot/Crow"));
    // It waits: later draws log nothing at all.
    const size_t lines = LogSink::lines().size();
    // At one draw each half second, a minute would bring about 120 draws if the waiting item did
    // not hold them back.
    rig.run(60);
    EXPECT_EQ(LogSink::lines().size(), lines);
    EXPECT_TRUE(g.filled);
    // The player comes: outlines show; F takes exactly one item.
    rig.standAt("ItemSpot");
    rig.run(0.1);
    const char* outlines[] = {"ItemSpot/StickItem/Outline", "ItemSpot/FiberItem/Outline",
                              "ItemSpot/IrisCoinItem/Outline"};
    EXPECT_TRUE(rig.shown(outlines[item - 1]));
    rig.press(Key::F);
    rig.run(0.04);
    const int held[] = {rig.money->numStick, rig.money->numFiber, rig.money->numIrisCoin};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(held[i], i == item - 1 ? 1 : 0) << i;
    const char* icons[] = {"Canvas/Hotbar/Pages/Page2/Stick/Icon", "Canvas/Hotbar/Pages/Page2/Fiber/Icon",
                           "Canvas/Hotbar/Pages/Page2/IrisCoin/Icon"};
    EXPECT_TRUE(rig.shown(icons[item - 1]));
    const char* slots[] = {"Canvas/RecyclerPanel/Frame/StickSlot", "Canvas/RecyclerPanel/Frame/FiberSlot",
                           "Canvas/RecyclerPanel/Frame/CoinSlot"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.object(slots[i])->activeSelf(), i == item - 1) << i;
    EXPECT_FALSE(rig.shown(lying[item - 1]));
    recycler& r = *rig.component<recycler>("Recycler");
    const bool unlocks[] = {r.stickUnlock, r.fiberUnlock, r.coinUnlock};
    // A pickup unlocks the recycler slot of its own item and leaves the other two locked.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(unlocks[i], i == item - 1) << i;
    EXPECT_FALSE(g.filled);
    EXPECT_FALSE(rig.box()->enabled());
    EXPECT_EQ(FarmRig::played("item_pickup"), 1);
    // The collider went off with the first pickup, so a second press in the same place must leave
    // the total at one.
    rig.press(Key::F);
    rig.run(0.04);
    EXPECT_EQ(rig.money->numStick + rig.money->numFiber + rig.money->numIrisCoin, 1);
    // Drawing resumes at the next interval.
    rig.run(0.6);
    EXPECT_GT(LogSink::lines().size(), lines);
}

TEST(ItemGenTest, ADrawHidesTheOutlinesOfThePlayerStandingThere) {
    ItemRig rig;
    rig.component<playerController>("Player")->timeIsRunning = true;
    // The first draw still comes at 2 seconds, but the next would come at 7, so just one falls
    // within this test.
    rig.gen()->timeToGenerateAgain = 5;
    rig.box()->setEnabled(true);  // as left by a scene that starts with it on
    rig.standAt("ItemSpot");
    rig.run(0.1);
    // Switched on by hand, because no delivery has put an item here and the outline can't be seen
    // under an inactive parent.
    rig.object("ItemSpot/StickItem")->setActive(true);
    EXPECT_TRUE(rig.shown("ItemSpot/StickItem/Outline"));
    rig.run(2.0);
    EXPECT_EQ(rig.draws(), 1);
    EXPECT_FALSE(rig.object("ItemSpot/StickItem/Outline")->activeSelf());
}

// Over many draws the three odds come out near 5/101, 47/1001 and 1/101 of their item's draws.
TEST(ItemGenTest, SuccessOddsFollowEachItemsDraw) {
    ItemRig rig(12345);
    rig.component<playerController>("Player")->timeIsRunning = true;
    // The short interval packs many draws into the 2000 seconds. Picking up each item at once
    // keeps the pauses between draws short.
    rig.gen()->timeToGenerateAgain = 0.02f;
    rig.standAt("ItemSpot");
    int picked = 0;
    const double end = rig.clock() + 2000;
    while (rig.clock() < end) {
        rig.h.frames(1);
        // Filled is already true while the crow still carries the item. Waiting for the collider
        // too means a press is counted only when there is something to take.
        if (rig.gen()->filled && rig.box()->enabled()) {
            rig.press(Key::F);
            rig.h.frames(1);
            ++picked;
        }
    }
    const double sticks = rig.count("Stick Selected"), fibers = rig.count("Fiber Selected"),
                 coins = rig.count("IrisCoin Selected");
    // Keeps the sample large enough for the tolerances below and the first division away from
    // zero.
    ASSERT_GT(sticks, 5000);
    EXPECT_NEAR(rig.count("Success Stick") / sticks, 5.0 / 101, 0.015);
    EXPECT_NEAR(rig.count("Success Fiber") / fibers, 47.0 / 1001, 0.015);
    // The coin odds are about 0.0099, so the tolerance is tighter here: with 0.015 a run without a
    // single success would pass.
    EXPECT_NEAR(rig.count("Success IrisCoin") / coins, 1.0 / 101, 0.006);
    // Every delivery but one still on its way or waiting was picked up, one item each.
    EXPECT_EQ(rig.money->numStick + rig.money->numFiber + rig.money->numIrisCoin, picked);
    EXPECT_LE(rig.successes() - picked, 1);
    EXPECT_LE(rig.count("Success Stick") - rig.money->numStick, 1);
}

}  // namespace
}  // namespace dusk::test
