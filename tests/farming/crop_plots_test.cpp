// The five kinds of crop plot through their prefabs and the player's input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FarmRig.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderers.h"

namespace dusk::test {
namespace {

struct PlotRig : FarmRig {
    // The plot JSON is built before any member of the rig exists, which is why plotObjects is
    // static and takes the kind as an argument. The member kind is set at the end of the body,
    // where the parameter of the same name hides it.
    explicit PlotRig(int kind, int plots = 1) : FarmRig(plotObjects(kind, plots)) {
        for (int i = 1; i <= plots; ++i) EXPECT_EQ(plot(i)->shopManager.get(), shop);  // wired by the prefab
        money->maxWater = 1000;
        money->water = 1000;
        for (int* seeds :
             {&money->numSeeds1, &money->numSeeds2, &money->numSeeds3, &money->numSeeds4, &money->numSeeds5})
            *seeds = 5;
        this->kind = kind;
    }
    // Plots are numbered from 1 and stand 3 units apart along x: kind 2 with two plots gives Plot1
    // at x = 3 and Plot2 at x = 6, both from the CropPlot2 prefab.
    static std::string plotObjects(int kind, int plots) {
        std::string out;
        for (int i = 1; i <= plots; ++i)
            out += std::string(i > 1 ? "," : "") + R"({"prefab": "CropPlot)" + std::to_string(kind) +
                   R"(", "name": "Plot)" + std::to_string(i) + R"(", "position": [)" + std::to_string(3 * i) +
                   ", 0, 0]}";
        return out;
    }
    CropPlot* plot(int i = 1) const { return component<CropPlot>("Plot" + std::to_string(i)); }
    // Kind 3 is planted with the virtual button, where a hold of 0 seconds serves as a tap; the
    // other kinds use F. The input is read in the next frame, so the caller must stand the player
    // in the plot first and run the rig afterwards.
    void plant() {
        if (kind == 3)
            h.input.holdVirtual(h.now(), VirtualButton::Plant, 0);
        else
            press(Key::F);
    }
    // True while the plot waits for water at any stage, so the growing loops need not know how
    // many waterings a kind takes.
    bool wateringDue(const CropPlot& p) const {
        return p.wetable1 || p.wetable2 || p.wetable3 || p.wetable4 || p.wetable5 || p.wetable6;
    }
    // Kind 1 raises plain getable when ripe, while kind 5 bears three harvests and raises getable1
    // for the first.
    bool harvestDue(const CropPlot& p) const { return p.getable || p.getable1 || p.getable2 || p.getable3; }
    const char* soil(int i = 1) const {
        auto* mr = object("Plot" + std::to_string(i) + "/Soil")->getComponent<MeshRenderer>();
        return mr->material ? mr->material->name().c_str() : "";
    }
    int kind = 1;
};

// With prompt watering (Space the frame a stage asks for it) and harvests as soon as ripe.
struct KindRow {
    int kind;
    // Game seconds from planting to the first ripe flag. For kind 5 that is the first of three
    // harvests, while waterTaken and pay cover the whole cycle: 3 * 30 = 90.
    double ripeAfter;
    float waterTaken;
    int pay;
};

void PrintTo(const KindRow& r, std::ostream* os) { *os << "kind " << r.kind; }

class CropCycleTest : public ::testing::TestWithParam<KindRow> {};

TEST_P(CropCycleTest, PromptWateringRipensOnTimeTakesTheWaterAndPays) {
    const KindRow row = GetParam();
    PlotRig rig(row.kind);
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.plant();
    rig.run(0.04);
    CropPlot& p = *rig.plot();
    ASSERT_FALSE(p.cropable);
    const double planted = rig.clock();
    double ripe = -1;
    // A plot becomes cropable again once its last harvest is done. The frame limit ends the loop
    // for a plot that never gets there, and the checks below then fail instead of the test
    // hanging.
    for (int frame = 0; frame < 20000 && !p.cropable; ++frame) {
        // Noted before Space is pressed, because the harvest in the coming frame clears the flag.
        if (ripe < 0 && (p.getable || p.getable1)) ripe = rig.clock();
        if (rig.wateringDue(p) || rig.harvestDue(p)) rig.press(Key::Space);
        rig.h.frames(1);
    }
    // The planting time is read slightly after the planting itself, and each watering is answered
    // a frame late, hence the slack of 0.1 seconds.
    EXPECT_NEAR(ripe - planted, row.ripeAfter, 0.1);
    EXPECT_FLOAT_EQ(1000 - rig.money->water, row.waterTaken);
    EXPECT_EQ(rig.money->count, row.pay);
    EXPECT_STREQ(rig.soil(), "plot_dirt");
}

INSTANTIATE_TEST_SUITE_P(FiveKinds, CropCycleTest,
                         ::testing::Values(KindRow{1, 30, 15, 3}, KindRow{2, 60, 21, 10}, KindRow{3, 90, 25, 18},
                                           KindRow{4, 100, 27, 32}, KindRow{5, 84, 44, 90}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(CropPlotTest, PlantingAndTheFirstWateringHappenInTheSameStep) {
    PlotRig rig(2);
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.press(Key::F);
    // Both keys arrive in the same frame, so the plot must plant first and then find wetable1
    // already set. If it watered before planting, this press would be lost and wetable1 would
    // still be up below.
    rig.press(Key::Space);
    rig.run(0.04);
    CropPlot& p = *rig.plot();
    EXPECT_FALSE(p.cropable);
    EXPECT_FALSE(p.wetable1);
    EXPECT_EQ(rig.money->numSeeds2, 4);
    EXPECT_FLOAT_EQ(rig.money->water, 1000 - 7);
    EXPECT_STREQ(rig.soil(), "plot_wet");
    EXPECT_TRUE(rig.shown("Plot1/Stage1"));
    EXPECT_EQ(rig.component<Animator>("Plot1")->currentState(), "Plant2_1");
    EXPECT_EQ(FarmRig::played("crop_plant"), 1);
    EXPECT_EQ(FarmRig::played("crop_water"), 1);
}

TEST(CropPlotTest, EachGrowthStepShowsTheNextStageHidesTheLastAndPops) {
    PlotRig rig(1);
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.press(Key::F);
    rig.press(Key::Space);
    // Kind 1 grows in three steps of ten seconds, which add up to the 30 in its KindRow. Each step
    // ends by asking for water again or by ripening.
    rig.run(10.1);
    EXPECT_TRUE(rig.shown("Plot1/Stage2"));
    EXPECT_FALSE(rig.shown("Plot1/Stage1"));
    EXPECT_TRUE(rig.plot()->wetable2);
    EXPECT_STREQ(rig.soil(), "plot_dry");
    EXPECT_EQ(rig.component<Animator>("Plot1")->currentState(), "Plant1_2");
    EXPECT_EQ(FarmRig::played("crop_pop"), 1);
    // Space while it grows does nothing.
    rig.press(Key::Space);
    rig.run(0.1);
    // The press before this one answered wetable2. This one falls while the plot is growing, so
    // the total stays at 10 units for two waterings.
    rig.press(Key::Space);
    rig.run(0.1);
    EXPECT_FLOAT_EQ(rig.money->water, 1000 - 10);
    rig.run(10);
    EXPECT_TRUE(rig.shown("Plot1/Stage3"));
    rig.press(Key::Space);
    rig.run(10.1);
    EXPECT_TRUE(rig.shown("Plot1/Ripe"));
    EXPECT_FALSE(rig.shown("Plot1/Stage3"));
    EXPECT_TRUE(rig.plot()->getable);
    EXPECT_EQ(rig.component<Animator>("Plot1")->currentState(), "Plant1_4");
}

// The three waterings take 9, 8 and 8 units, the 25 of this kind's KindRow. The second one alone
// insists on its full amount: 5 units are refused and wetable2 stays up, 8 are accepted. The first
// goes ahead with 5 and the third with 1, leaving -4 and -7.
TEST(CropPlotTest, KindThreeWaitsForEightUnitsAtItsSecondWatering) {
    PlotRig rig(3);
    rig.money->water = 5;
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.holdVirtual(VirtualButton::Plant, 0);
    rig.press(Key::Space);
    rig.run(0.04);
    EXPECT_FLOAT_EQ(rig.money->water, 5 - 9);  // the first starts with 1 and may leave the can below zero
    rig.money->water = 5;
    rig.run(30);
    ASSERT_TRUE(rig.plot()->wetable2);
    rig.press(Key::Space);
    rig.run(0.1);
    EXPECT_TRUE(rig.plot()->wetable2);
    EXPECT_FLOAT_EQ(rig.money->water, 5);
    rig.money->water = 8;
    rig.press(Key::Space);
    rig.run(0.1);
    EXPECT_FALSE(rig.plot()->wetable2);
    EXPECT_FLOAT_EQ(rig.money->water, 0);
    rig.money->water = 1;
    rig.run(30);
    rig.press(Key::Space);
    rig.run(0.1);
    EXPECT_FALSE(rig.plot()->wetable3);
    EXPECT_FLOAT_EQ(rig.money->water, 1 - 8);
}

TEST(CropPlotTest, NoSeedNoWaterAndAnotherColliderDoNothing) {
    PlotRig rig(1);
    rig.money->numSeeds1 = 0;
    rig.standAt("Plot1");
    rig.run(0.1);
    EXPECT_TRUE(rig.shown("Plot1/Outline"));
    rig.press(Key::F);
    rig.run(0.1);
    EXPECT_TRUE(rig.plot()->cropable);
    EXPECT_EQ(FarmRig::played("crop_plant"), 0);
    rig.money->numSeeds1 = 1;
    // Half a unit is too little to start the first watering, so the planting succeeds while
    // wetable1 stays up and no water is taken.
    rig.money->water = 0.5f;
    rig.press(Key::F);
    rig.press(Key::Space);
    rig.run(0.1);
    EXPECT_FALSE(rig.plot()->cropable);
    EXPECT_TRUE(rig.plot()->wetable1);
    EXPECT_FLOAT_EQ(rig.money->water, 0.5f);
    rig.walkAway();
    rig.run(0.1);
    EXPECT_FALSE(rig.shown("Plot1/Outline"));
    // Something untagged standing in the plot lights it but cannot water it.
    rig.player->tag = "Untagged";
    // There is plenty of water now, so the missing tag is the one thing left that can stop the
    // watering.
    rig.money->water = 100;
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.press(Key::Space);
    rig.run(0.1);
    EXPECT_TRUE(rig.shown("Plot1/Outline"));
    EXPECT_TRUE(rig.plot()->wetable1);
}

TEST(CropPlotTest, GamepadWestPlantsAndSouthWatersWhileHeld) {
    PlotRig rig(4);
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.holdPad(PadButton::West, 0.1);
    // The buttons stay down for several frames, yet one seed and one watering of 14 units are
    // spent: planting clears cropable and watering clears wetable1, so later frames find nothing
    // to do.
    rig.holdPad(PadButton::South, 0.1);
    rig.run(0.2);
    EXPECT_FALSE(rig.plot()->cropable);
    EXPECT_FALSE(rig.plot()->wetable1);
    EXPECT_FLOAT_EQ(rig.money->water, 1000 - 14);
    EXPECT_EQ(rig.money->numSeeds4, 4);
}

// Harvest once at each crop-yield level in turn; the pays of successive harvests.
struct PayRow {
    int kind;
    // The shop's upgrade level during each harvest in turn. pays must have the same length, as
    // pays[h] is what the harvest at levels[h] brings in.
    std::vector<int> levels;
    std::vector<int> pays;
};

void PrintTo(const PayRow& r, std::ostream* os) { *os << "kind " << r.kind << ", " << r.levels.size() << " harvests"; }

class CropPayTest : public ::testing::TestWithParam<PayRow> {};

TEST_P(CropPayTest, PayGrowsByTheKindsRuleFromTheLevelLastSeen) {
    const PayRow row = GetParam();
    PlotRig rig(row.kind);
    rig.money->numSeeds1 = rig.money->numSeeds2 = 20;
    rig.money->seed1Obtained = 10;  // no bonus seeds in the way
    rig.standAt("Plot1");
    rig.run(0.1);
    CropPlot& p = *rig.plot();
    for (size_t h = 0; h < row.levels.size(); ++h) {
        rig.shop->numOfUpgrade4 = row.levels[h];
        // The money adds up over the harvests, so each pay is measured as a difference.
        const int before = rig.money->count;
        rig.plant();
        rig.run(0.04);
        for (int frame = 0; frame < 20000 && !p.cropable; ++frame) {
            if (rig.wateringDue(p) || rig.harvestDue(p)) rig.press(Key::Space);
            rig.h.frames(1);
        }
        EXPECT_EQ(rig.money->count - before, row.pays[h]) << "harvest " << h + 1;
        EXPECT_EQ(p.rewardLevelSeen, row.levels[h]);
    }
}

// The plot keeps its raised pay and adds only for levels gained since the mark. Kind 1 adds one
// coin per two levels: 1, 3, 7 pay 3 + 0, 3 + 1 and 4 + 2. Kinds 2, 3 and 4 add 2, 3 and 4 per
// level, so kind 3 at level 2 pays 18 + 6 = 24. The repeated levels, such as 3 and 3, show that a
// level already seen is not added twice.
INSTANTIATE_TEST_SUITE_P(Levels, CropPayTest,
                         ::testing::Values(PayRow{1, {1, 1}, {3, 3}}, PayRow{1, {3, 3}, {4, 4}},
                                           PayRow{1, {1, 3, 7}, {3, 4, 6}}, PayRow{2, {0, 1, 3}, {10, 12, 16}},
                                           PayRow{3, {2}, {24}}, PayRow{4, {1, 2}, {36, 40}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CropPlotTest, KindFiveHarvestsEachFruitOnItsOwnLevelMark) {
    PlotRig rig(5);
    rig.standAt("Plot1");
    rig.run(0.1);
    CropPlot& p = *rig.plot();
    rig.press(Key::F);
    rig.run(0.04);
    rig.hold(Key::Space, 200);
    for (int frame = 0; frame < 20000 && !p.getable1; ++frame) rig.h.frames(1);
    // The upgrade comes after the first fruit is ripe but before the frame that harvests it, so
    // the level that counts is the one at harvest, not at planting.
    rig.shop->numOfUpgrade4 = 2;
    rig.run(0.04);  // first harvest: 30 + 6
    EXPECT_EQ(rig.money->count, 36);
    EXPECT_EQ(p.rewardLevelSeen1, 2);
    EXPECT_FALSE(rig.shown("Plot1/Fruit"));
    EXPECT_TRUE(rig.shown("Plot1/Ripe"));
    EXPECT_STREQ(rig.soil(), "plot_dry");
    // Lowering the level tells the marks apart. The first stands at 2, so a mark shared by all
    // three fruits would find no gain at level 1; with marks of their own, the second and third
    // still count one level from 0.
    rig.shop->numOfUpgrade4 = 1;
    for (int frame = 0; frame < 2000 && !p.cropable; ++frame) rig.h.frames(1);
    // 30 + 3 for the second (its mark was 0), 30 + 3 for the third.
    EXPECT_EQ(rig.money->count, 36 + 33 + 33);
    EXPECT_EQ(p.harvestReward2, 33);
    EXPECT_EQ(p.rewardLevelSeen3, 1);
    EXPECT_FALSE(rig.shown("Plot1/Ripe"));
    EXPECT_STREQ(rig.soil(), "plot_dirt");
}

TEST(CropPlotTest, KindFiveWithSpaceHeldRunsThroughItsHarvestsWithoutNewPresses) {
    PlotRig rig(5);
    rig.standAt("Plot1");
    rig.run(0.1);
    CropPlot& p = *rig.plot();
    rig.press(Key::F);
    rig.hold(Key::Space, 200);
    rig.run(0.04);
    double firstHarvest = -1, regrowWatering = -1, secondHarvest = -1;
    int counted = 0;
    for (int frame = 0; frame < 6000 && !p.cropable; ++frame) {
        const int before = rig.money->count;
        // Taken before the frame so that wetable5 falling during it can be seen: that is the
        // moment the held key waters the plot for regrowth.
        const bool due5 = p.wetable5;
        rig.h.frames(1);
        if (rig.money->count > before && ++counted == 1) firstHarvest = rig.clock();
        // Depends on the line above, which raises counted only in a frame where money came in. On
        // the second payment counted becomes 2 there, and this line notes the time in the same
        // frame.
        if (rig.money->count > before && counted == 2 && secondHarvest < 0) secondHarvest = rig.clock();
        if (due5 && !p.wetable5) regrowWatering = rig.clock();
    }
    EXPECT_EQ(rig.money->count, 90);
    EXPECT_EQ(counted, 3);
    EXPECT_NEAR(regrowWatering - firstHarvest, 0.2, 0.03);
    EXPECT_NEAR(secondHarvest - regrowWatering, 8, 0.03);
    EXPECT_FLOAT_EQ(1000 - rig.money->water, 44);
}

TEST(CropPlotTest, BonusSeedsStopAtTenPerRunButTheHarvestedSeedComesBack) {
    PlotRig rig(1);
    // With a single seed to start from, the next planting is possible only if the harvest gives
    // the seed back.
    rig.money->numSeeds1 = 1;
    rig.standAt("Plot1");
    rig.run(0.1);
    CropPlot& p = *rig.plot();
    int bonuses = 0, harvests = 0;
    // The draws are random, so the number of harvests needed for ten bonuses varies; the limit of
    // 200 keeps the loop finite.
    while (rig.money->seed1Obtained < 10 && harvests < 200) {
        const int seedsBefore = rig.money->numSeeds1;
        rig.press(Key::F);
        rig.run(0.04);
        // Stops at ripe instead of harvesting, so that the one press below is the harvest and its
        // draw can be checked before RandNum returns to 0.
        for (int frame = 0; frame < 3000 && !p.getable; ++frame) {
            if (rig.wateringDue(p)) rig.press(Key::Space);
            rig.h.frames(1);
        }
        const int obtained = rig.money->seed1Obtained;
        rig.press(Key::Space);
        rig.run(0.04);
        ++harvests;
        const bool won = rig.money->seed1Obtained > obtained;
        // Planting took one seed and the harvest returns it, so 1 seed stays 1 without a bonus and
        // becomes 2 with one.
        EXPECT_EQ(rig.money->numSeeds1, seedsBefore + (won ? 1 : 0));
        EXPECT_EQ(won, p.RandNum <= 35) << "draw " << p.RandNum;
        if (won) {
            ++bonuses;
            ASSERT_NE(rig.player->findChild("BonusBadge"), nullptr);
            EXPECT_TRUE(rig.player->findChild("BonusBadge")->activeSelf());
        }
        rig.run(1.1);  // the badge is gone, the plot has rested
        EXPECT_EQ(rig.player->findChild("BonusBadge"), nullptr);
        EXPECT_EQ(p.RandNum, 0);
    }
    EXPECT_EQ(bonuses, 10);
    // Past the cap: the seed still comes back, no more bonus whatever the draw.
    for (int i = 0; i < 6; ++i) {
        const int seedsBefore = rig.money->numSeeds1;
        rig.press(Key::F);
        rig.run(0.04);
        for (int frame = 0; frame < 3000 && !p.getable; ++frame) {
            if (rig.wateringDue(p)) rig.press(Key::Space);
            rig.h.frames(1);
        }
        rig.press(Key::Space);
        rig.run(0.04);
        EXPECT_EQ(rig.money->numSeeds1, seedsBefore);
        EXPECT_EQ(rig.player->findChild("BonusBadge"), nullptr);
        rig.run(0.8);
    }
    EXPECT_EQ(rig.money->seed1Obtained, 10);
}

TEST(CropPlotTest, TwoPlotsOfOneKindKeepTheirOwnPayAndLevelMarks) {
    PlotRig rig(2, 2);
    // Takes plot i through one whole cycle, from planting to cropable again. Moving the player
    // there first keeps the key presses away from the other plot.
    auto grow = [&](int i) {
        rig.standAt("Plot" + std::to_string(i));
        rig.run(0.1);
        CropPlot& p = *rig.plot(i);
        rig.press(Key::F);
        rig.run(0.04);
        for (int frame = 0; frame < 20000 && !p.cropable; ++frame) {
            if (rig.wateringDue(p) || rig.harvestDue(p)) rig.press(Key::Space);
            rig.h.frames(1);
        }
    };
    rig.shop->numOfUpgrade4 = 2;
    grow(1);
    EXPECT_EQ(rig.plot(1)->harvestReward, 14);
    EXPECT_EQ(rig.plot(2)->harvestReward, 10);
    EXPECT_EQ(rig.plot(2)->rewardLevelSeen, 0);
    // Plot 1 has reached 10 + 2 * 2 = 14. Plot 2 counts from its own mark of 0 and reaches 10 + 2
    // * 3 = 16, without changing plot 1's pay.
    rig.shop->numOfUpgrade4 = 3;
    grow(2);
    EXPECT_EQ(rig.plot(2)->harvestReward, 16);
    EXPECT_EQ(rig.plot(1)->harvestReward, 14);
    EXPECT_EQ(rig.money->count, 14 + 16);
}

TEST(CropPlotTest, GrowthStopsWhileTheGameIsPaused) {
    PlotRig rig(1);
    rig.standAt("Plot1");
    rig.run(0.1);
    rig.press(Key::F);
    rig.press(Key::Space);
    rig.run(5);
    rig.h.engine->time().setTimeScale(0);
    rig.run(20);
    EXPECT_FALSE(rig.plot()->wetable2);
    rig.h.engine->time().setTimeScale(1);
    // The 20 paused seconds must not count. Only 5 + 5.1 seconds of growth pass the ten-second
    // step, so wetable2 comes up now and not before.
    rig.run(5.1);
    EXPECT_TRUE(rig.plot()->wetable2);
}

}  // namespace
}  // namespace dusk::test
