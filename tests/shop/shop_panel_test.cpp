// The workbench panel: opening and closing by F, gamepad and "Start", the
// transitions' timing, walking away (also mid-opening), the per-frame refresh
// of prices, caps and tints, and the description cards.
#include <gtest/gtest.h>

#include "shop/ShopRig.h"

namespace dusk::test {
namespace {

// Drives the workbench panel with timed input and checks the shop's flags, the panel's animator
// state and the sounds. Three stages matter throughout: showShop turns true as the opening begins,
// isOpen and shopReady follow about 0.2 s later, and on closing the panel object stays active
// until its animation has ended. The tests tell these stages apart by how long they run the clock,
// so the run lengths are part of what is checked. Tests that set shop or money fields directly run
// a frame before reading labels and tints, because those are refreshed per frame.
const Color grey{0.35f, 0.35f, 0.35f, 1};

// Searches the whole record and not just the last sound, so true does not say when the clip
// started, and false means that it is nowhere in the record.
bool played(const char* clip) {
    for (const auto& r : AudioSystem::played())
        if (r.clip == clip) return true;
    return false;
}

TEST(ShopPanel, ATapOfFOpensThePanelAndItIsOpenAfterTwoTenths) {
    ShopRig rig;
    rig.enterWorkbench();
    EXPECT_TRUE(rig.shop->atWorkbenchRange);
    EXPECT_TRUE(rig.outline->enabled());
    // The rig's frames last 0.02 s, so an input placed 0.01 s ahead falls inside the next frame
    // and not on its edge.
    const double pressAt = rig.h.now() + 0.01;
    rig.h.input.press(pressAt, Key::F);
    rig.h.run(0.03);
    EXPECT_TRUE(rig.shop->showShop);
    EXPECT_FALSE(rig.shop->isOpen);
    EXPECT_FALSE(rig.shop->shopReady);
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.panelAnim->isInState("openShop"));
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    EXPECT_TRUE(rig.pc->pauseDelay);
    EXPECT_EQ(UISystem::selected(), rig.object("BuyUpgrade1"));
    EXPECT_TRUE(played("openShopSound"));
    // Together with the 0.03 s above this is 0.22 s after the press, just past the 0.2 s opening.
    rig.h.run(0.2);
    EXPECT_TRUE(rig.shop->isOpen);
    EXPECT_TRUE(rig.shop->shopReady);
}

TEST(ShopPanel, HoldingFClosesAsSoonAsOpenAndReopensThreeTenthsAfterClosing) {
    ShopRig rig;
    rig.enterWorkbench();
    const double start = rig.h.now() + 0.01;
    // The loop below covers 60 frames of 0.02 s, or 1.2 s, so the key is still down throughout and
    // no new press can explain a change.
    rig.h.input.hold(start, Key::F, 2);
    double openedAt = -1, closedAt = -1, reopenedAt = -1;
    bool wasShown = false;
    for (int i = 0; i < 60; ++i) {
        rig.h.frames(1);
        const bool shown = rig.shop->showShop;
        // Only a change from hidden to shown counts. The first such change is the opening, the
        // second the reopening, and later ones are ignored.
        if (shown && !wasShown) {
            if (openedAt < 0)
                openedAt = rig.h.now();
            else if (reopenedAt < 0)
                reopenedAt = rig.h.now();
        }
        if (!shown && wasShown && closedAt < 0) closedAt = rig.h.now();
        wasShown = shown;
    }
    ASSERT_GT(openedAt, 0);
    ASSERT_GT(closedAt, 0);
    ASSERT_GT(reopenedAt, 0);
    // Changes are seen only at frame ends, so a measured span can be off by one 0.02 s frame. The
    // extra 0.001 leaves room for rounding.
    EXPECT_NEAR(closedAt - openedAt, 0.2, 0.021);
    EXPECT_NEAR(reopenedAt - closedAt, 0.3, 0.021);
}

TEST(ShopPanel, GamepadSouthOpensAndEastCloses) {
    ShopRig rig;
    rig.h.input.gamepad(0, true);
    rig.enterWorkbench();
    rig.h.input.pressPad(rig.h.now() + 0.01, PadButton::South);
    rig.h.run(0.3);
    ASSERT_TRUE(rig.shop->isOpen);
    rig.h.input.holdPad(rig.h.now() + 0.01, PadButton::East, 0.05);
    // Short enough to catch the closing halfway: the flags have dropped already, but the panel is
    // still on screen.
    rig.h.run(0.1);
    EXPECT_FALSE(rig.shop->isOpen);
    EXPECT_FALSE(rig.shop->showShop);
    EXPECT_TRUE(played("closeShopSound"));
    EXPECT_TRUE(rig.panel->activeSelf());  // "closeShop" still plays
    EXPECT_TRUE(rig.panelAnim->isInState("closeShop"));
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    rig.h.run(0.3);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.shop->shopReady);
    EXPECT_FALSE(rig.pc->pauseDelay);
}

TEST(ShopPanel, StartClosesTheOpenPanelWithoutPausing) {
    ShopRig rig;
    rig.openPanel();
    // Both flags matter: the one press has to close the panel and must not be taken as a request
    // to pause as well.
    rig.h.input.pressVirtual(rig.h.now() + 0.01, VirtualButton::Start);
    rig.h.run(0.1);
    EXPECT_FALSE(rig.shop->isOpen);
    EXPECT_FALSE(rig.pause->isPaused);
}

TEST(ShopPanel, OpenInputIsIgnoredWhilePausedDeadOrAway) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*setup)(ShopRig&);
    };
    const Case cases[] = {
        {"paused", [](ShopRig& r) { r.pause->isPaused = true; }},
        {"dead", [](ShopRig& r) { r.pc->isDead = true; }},
        {"away", [](ShopRig& r) { r.leaveWorkbench(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopRig rig;
        rig.h.input.gamepad(0, true);
        rig.enterWorkbench();
        // Runs after the player has entered the trigger, so that each case spoils just one
        // condition of an otherwise working opening.
        c.setup(rig);
        rig.h.input.press(rig.h.now() + 0.01, Key::F);
        // Sent later than F but within the same run, so one pass covers both ways of opening.
        rig.h.input.pressPad(rig.h.now() + 0.1, PadButton::South);
        rig.h.run(0.3);
        EXPECT_FALSE(rig.shop->showShop);
        EXPECT_FALSE(rig.shop->isOpen);
    }
}

TEST(ShopPanel, TheCanUpgradeDoesNothingWhileThePanelIsOpening) {
    ShopRig rig;
    rig.h.input.gamepad(0, true);
    rig.money->count = 100;
    rig.enterWorkbench();
    rig.h.input.pressPad(rig.h.now() + 0.01, PadButton::South);
    // Long enough for the panel to be shown, but well short of the 0.2 s after which shopReady
    // turns true.
    rig.h.run(0.06);
    ASSERT_TRUE(rig.shop->showShop);
    ASSERT_FALSE(rig.shop->shopReady);
    const size_t sounds = rig.sounds();
    // A true result does not mean a purchase: here the press succeeds while counter, money and
    // sounds stay as they were.
    EXPECT_TRUE(rig.press("BuyUpgrade1"));
    EXPECT_EQ(rig.shop->numOfUpgrade1, 0);
    EXPECT_EQ(rig.money->count, 100);
    EXPECT_EQ(rig.sounds(), sounds);  // not even the refusal
    rig.press("BuyUpgrade2");         // the others do not wait
    EXPECT_EQ(rig.shop->numOfUpgrade2, 1);
    // Brings the time since the pad press to 0.25 s, so the same button now buys. The other
    // upgrade took 10 of the 100, which leaves plenty.
    rig.h.run(0.2);
    rig.press("BuyUpgrade1");
    EXPECT_EQ(rig.shop->numOfUpgrade1, 1);
}

TEST(ShopPanel, WalkingAwayWhileItOpensLeavesItClosedForGood) {
    ShopRig rig;
    rig.enterWorkbench();
    rig.h.input.press(rig.h.now() + 0.01, Key::F);
    rig.h.run(0.08);
    ASSERT_TRUE(rig.shop->showShop);
    // Comes less than 0.1 s into the opening, so its end is still pending. That pending end must
    // not set isOpen after the player has gone.
    rig.leaveWorkbench();
    EXPECT_FALSE(rig.shop->showShop);
    EXPECT_FALSE(rig.outline->enabled());
    rig.h.run(0.5);  // past the moment the opening would have ended
    EXPECT_FALSE(rig.shop->isOpen);
    EXPECT_TRUE(rig.shop->shopReady);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_FALSE(played("closeShopSound"));
    // The pause key works again once the panel is gone.
    rig.h.input.press(rig.h.now() + 0.01, Key::Escape);
    rig.h.run(0.05);
    EXPECT_TRUE(rig.pause->isPaused);
}

TEST(ShopPanel, LeavingWithThePanelClosedReplaysTheCloseSilently) {
    ShopRig rig;
    rig.enterWorkbench();
    rig.leaveWorkbench();
    EXPECT_TRUE(rig.panelAnim->isInState("closeShop"));
    // Even with nothing to close, leaving makes the shop unready until the replayed animation is
    // over, 0.3 s later at most.
    EXPECT_FALSE(rig.shop->shopReady);
    EXPECT_FALSE(played("closeShopSound"));
    rig.h.run(0.3);
    EXPECT_TRUE(rig.shop->shopReady);
}

TEST(ShopPanel, RefreshShowsPricesMaxAndTints) {
    ShopRig rig;
    rig.openPanel();
    rig.money->count = 10;
    // The refresh works per frame, so without this step the labels and tints would still reflect
    // the earlier amount of money.
    rig.h.frames(1);
    for (const char* b : {"BuyUpgrade1", "BuyUpgrade4", "BuyKey1", "BuyMotor"}) {
        EXPECT_EQ(rig.label(std::string(b) + "/Price")->text, "10") << b;
        EXPECT_EQ(rig.image(b)->color, Color::white()) << b;  // exactly the price
    }
    EXPECT_EQ(rig.label("BuyLanterns/Price")->text, "240");
    EXPECT_EQ(rig.label("BuyBag/Price")->text, "60");
    // Oil costs 120, so 10 coins leave it grey while the 10-coin items are white.
    EXPECT_EQ(rig.image("BuyOil")->color, grey);
    rig.money->count = 9;
    rig.h.frames(1);
    for (const char* b : {"BuyUpgrade1", "BuyKey1", "BuyMotor", "BuyLanterns", "BuyBag"})
        EXPECT_EQ(rig.image(b)->color, grey) << b;

    rig.shop->numOfUpgrade2 = 10;
    rig.shop->numOfBag = 3;
    rig.shop->numOfLanterns = 3;
    rig.shop->numOfMotor = 2;
    // Far more than any price, so a grey tint below can only come from a cap: 10 upgrades, 3 bags,
    // 3 lanterns or 2 motors.
    rig.money->count = 5000;
    rig.h.frames(1);
    EXPECT_EQ(rig.label("BuyUpgrade2/Max")->text, "MAX");
    EXPECT_FALSE(rig.object("BuyUpgrade2/Coin")->activeSelf());
    EXPECT_TRUE(rig.object("BuyUpgrade1/Coin")->activeSelf());
    EXPECT_EQ(rig.label("BuyBag/Max")->text, "MAX");
    EXPECT_FALSE(rig.object("BuyBag/Coin")->activeSelf());
    EXPECT_EQ(rig.label("BuyLanterns/Max")->text, "MAX");
    EXPECT_FALSE(rig.object("BuyLanterns/Coin")->activeSelf());
    for (const char* b : {"BuyUpgrade2", "BuyBag", "BuyLanterns", "BuyMotor"})
        EXPECT_EQ(rig.image(b)->color, grey) << b;
    EXPECT_EQ(rig.image("BuyUpgrade1")->color, Color::white());
    EXPECT_FLOAT_EQ(rig.card("BuyMotor")->numberLevel, 2);

    rig.money->numSeeds4 = 5;  // = maxSeeds
    rig.money->numSeeds5 = 2;
    // The numbers are shifted by one: BuySeed3 sells what numSeeds4 counts, and BuySeed4 what
    // numSeeds5 counts. Five held equals the limit and greys the first, while two held leaves the
    // second white.
    rig.h.frames(1);
    EXPECT_EQ(rig.image("BuySeed3")->color, grey);
    EXPECT_EQ(rig.image("BuySeed4")->color, Color::white());
    EXPECT_FLOAT_EQ(rig.card("BuySeed4")->numberLevel, 2);
}

TEST(ShopPanel, TheTenthUpgradeReadsMaxAtOnce) {
    ShopRig rig;
    rig.openPanel();
    // The exact sum of the ten prices. Nine purchases use 570 of it and leave 190, the price of
    // the tenth.
    rig.money->count = 760;
    for (int i = 0; i < 9; ++i) rig.press("BuyUpgrade3");
    rig.h.frames(1);
    EXPECT_EQ(rig.label("BuyUpgrade3/Price")->text, "190");
    EXPECT_NE(rig.label("BuyUpgrade3/Max")->text, "MAX");
    rig.press("BuyUpgrade3");
    rig.h.frames(1);
    EXPECT_EQ(rig.label("BuyUpgrade3/Max")->text, "MAX");
    EXPECT_FALSE(rig.object("BuyUpgrade3/Coin")->activeSelf());
}

TEST(ShopPanel, SelectingAButtonFillsTheDetailArea) {
    ShopRig rig;
    rig.openPanel();
    mouseOver* card = rig.card("BuyBag");
    card->textBoxItemName = "Seed bag";
    card->textBoxItemDescription = "Carry more seeds.";
    card->upgradeOrAmount = "Level ";
    card->numberLevel = 2;
    card->textBoxItemAmount = "/3";
    rig.image("BuyBag")->sprite = Sprite::placeholder();
    UISystem::setSelected(rig.object("BuyBag"));
    rig.h.frames(1);
    EXPECT_EQ(rig.label("ItemName")->text, "Seed bag");
    EXPECT_EQ(rig.label("ItemDescription")->text, "Carry more seeds.");
    // The line is upgradeOrAmount, the formatted numberLevel and textBoxItemAmount joined: "Level
    // " + "2" + "/3". The level set by hand survives the frame although no bag was bought, whereas
    // the motor's level follows its counter on refresh.
    EXPECT_EQ(rig.label("ItemAmount")->text, "Level 2/3");
    EXPECT_TRUE(rig.object("BigIcon")->activeSelf());
    EXPECT_EQ(rig.object("BigIcon")->getComponent<Image>()->sprite, Sprite::placeholder());
    EXPECT_TRUE(rig.tray->isInState("bandejaMov3"));

    // A click on the card's element brings the amount line up to date.
    card->numberLevel = 2.5f;
    rig.image("BuyBag")->gameObject()->getComponent<RectTransform>();
    const UIRect r = RectTransform::rectOf(rig.object("BuyBag"));
    // The click goes by position and not by object, so it reaches the card only if the centre of
    // its rectangle lies on it.
    UISystem::pointerClick(r.center());
    rig.h.frames(1);
    EXPECT_EQ(rig.label("ItemAmount")->text, "Level 2.5/3");
}

TEST(ShopPanel, AmountNumbersReadWithoutATrailingFraction) {
    // 10 and 101 guard the digits before the point: trimming zeros must not turn "10" into "1".
    // 2.5 shows that a real fraction is kept.
    const std::pair<float, const char*> cases[] = {{3, "3"}, {0, "0"}, {10, "10"}, {2.5f, "2.5"}, {101, "101"}};
    for (auto [value, text] : cases) EXPECT_EQ(mouseOver::formatNumber(value), text);
}

}  // namespace
}  // namespace dusk::test
