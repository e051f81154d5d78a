// The recycler: its panel's opening and closing, focus by unlocked slot, and sales.
#include "farming/recycler.h"

#include <gtest/gtest.h>

#include "FarmRig.h"
#include "farming/mouseOverRecycler.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"

namespace dusk::test {
namespace {

// Full scene paths, shared by the rig's lookups, the clicks and the rows of the focus test.
constexpr const char* panelPath = "Canvas/RecyclerPanel";
constexpr const char* stickSlot = "Canvas/RecyclerPanel/Frame/StickSlot";
constexpr const char* fiberSlot = "Canvas/RecyclerPanel/Frame/FiberSlot";
constexpr const char* coinSlot = "Canvas/RecyclerPanel/Frame/CoinSlot";

struct RecyclerRig : FarmRig {
    RecyclerRig() {
        // The player starts away from the station, so that arrive() produces a real entry into its
        // range.
        walkAway();
        // The slots of items picked up at least once, as the pickups leave them.
        for (const char* slot : {stickSlot, fiberSlot, coinSlot}) object(slot)->setActive(true);
    }
    recycler& station() const { return *component<recycler>("Recycler"); }
    // Reads the animator's flag, not the panel's visibility. The two differ while closing: the
    // flag drops at once, but the panel stays active until the closing step ends.
    bool entered() const { return component<Animator>(panelPath)->getBool("enter"); }
    void arrive() {
        standAt("Recycler");
        run(0.1);
    }
    // Runs 0.4 seconds after the press, past the moment at 0.2 when the panel counts as open and
    // the one at 0.3 when a slot gets the focus. The next F press therefore closes it.
    void openPanel() {
        arrive();
        press(Key::F);
        run(0.4);
    }
};

TEST(RecyclerTest, FOpensThePanelWhichCountsAsOpenAfterAFifthOfASecond) {
    RecyclerRig rig;
    rig.arrive();
    EXPECT_TRUE(rig.station().onRange);
    EXPECT_TRUE(rig.shown("Recycler/Outline"));
    rig.press(Key::F);
    // Just long enough for the press to be handled: the panel is active and entering, but the
    // opening step of 0.2 seconds has not ended.
    rig.run(0.04);
    EXPECT_TRUE(rig.shown(panelPath));
    EXPECT_FALSE(rig.station().open);
    EXPECT_TRUE(rig.entered());
    EXPECT_FALSE(rig.shown("Recycler/Outline"));
    EXPECT_TRUE(rig.component<playerController>("Player")->pauseDelay);
    EXPECT_TRUE(rig.h.engine->input().pointerVisible);
    EXPECT_EQ(FarmRig::played("recycler_open"), 1);
    // Brings the time to 0.24 seconds, just past the opening step.
    rig.run(0.2);
    EXPECT_TRUE(rig.station().open);
    // The highlight sequence that the opening press started does not bring the outline back.
    rig.run(0.2);
    EXPECT_FALSE(rig.shown("Recycler/Outline"));
}

TEST(RecyclerTest, FAgainClosesTheOpenPanelWithItsSoundAndTheOutlineReturns) {
    RecyclerRig rig;
    rig.openPanel();
    rig.press(Key::F);
    // Sound, flag and pointer change with the press itself. What waits for the end of the closing
    // step is open, the panel's visibility, the outline and pauseDelay.
    rig.run(0.04);
    EXPECT_FALSE(rig.entered());
    EXPECT_EQ(FarmRig::played("recycler_close"), 1);
    EXPECT_TRUE(rig.station().open);  // until the closing step ends
    EXPECT_TRUE(rig.shown(panelPath));
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    rig.run(0.3);
    EXPECT_FALSE(rig.station().open);
    EXPECT_FALSE(rig.shown(panelPath));
    EXPECT_TRUE(rig.shown("Recycler/Outline"));
    EXPECT_FALSE(rig.component<playerController>("Player")->pauseDelay);
}

// One closing attempt: pad picks East over Escape, open says whether the opening step is over when
// the button is pressed, and closes is the expected result. The name becomes part of the test's
// name.
struct CloseRow {
    const char* name;
    bool pad;
    bool open;
    bool closes;
};

void PrintTo(const CloseRow& r, std::ostream* os) { *os << r.name; }

class RecyclerCloseTest : public ::testing::TestWithParam<CloseRow> {};

TEST_P(RecyclerCloseTest, EscapeAndEastCloseOnlyAnOpenPanel) {
    const CloseRow row = GetParam();
    RecyclerRig rig;
    rig.arrive();
    rig.press(Key::F);
    // Waiting 0.3 seconds gets past the opening step of 0.2, while 0.06 stays inside it. The
    // assertion confirms that the row really starts in the state it names.
    rig.run(row.open ? 0.3 : 0.06);
    ASSERT_EQ(rig.station().open, row.open);
    if (row.pad)
        rig.pressPad(PadButton::East);
    else
        rig.press(Key::Escape);
    rig.run(0.04);
    // In the rows that must not close, the enter flag has to survive the press and no closing
    // sound may play.
    EXPECT_EQ(!rig.entered(), row.closes);
    EXPECT_EQ(FarmRig::played("recycler_close"), row.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RecyclerCloseTest,
                         ::testing::Values(CloseRow{"EscapeOpen", false, true, true},
                                           CloseRow{"EscapeOpening", false, false, false},
                                           CloseRow{"EastOpen", true, true, true},
                                           CloseRow{"EastOpening", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecyclerTest, EscapeOutOfRangeDoesNothingAndWalkingAwayClosesSilentlyUnlessOpen) {
    RecyclerRig rig;
    rig.openPanel();
    rig.station().onRange = false;  // as if the trigger had been left without a leave
    rig.press(Key::Escape);
    rig.run(0.04);
    EXPECT_TRUE(rig.entered());
    // Put back so that walking away is handled as an ordinary leave.
    rig.station().onRange = true;
    rig.walkAway();
    rig.run(0.04);
    EXPECT_FALSE(rig.entered());
    // The one closing sound comes from leaving with the panel open, as the Escape press out of
    // range did nothing.
    EXPECT_EQ(FarmRig::played("recycler_close"), 1);
    rig.run(0.3);
    EXPECT_FALSE(rig.shown(panelPath));
    EXPECT_FALSE(rig.shown("Recycler/Outline"));
    // Leaving within the opening step: no closing sound, and the panel never counts as open.
    rig.arrive();
    rig.press(Key::F);
    rig.run(0.06);
    rig.walkAway();
    // Outlasts the opening step, so an opening that was not called off by the leave would show up
    // as open. The sound count stays at the 1 from the first half.
    rig.run(0.5);
    EXPECT_EQ(FarmRig::played("recycler_close"), 1);
    EXPECT_FALSE(rig.station().open);
    EXPECT_FALSE(rig.shown(panelPath));
}

TEST(RecyclerTest, ReopeningDuringTheClosingStepKeepsThePanel) {
    RecyclerRig rig;
    rig.openPanel();
    rig.press(Key::F);
    // The closing step is still running at this point, so open has not been cleared yet.
    rig.run(0.1);
    rig.press(Key::F);  // open is still true: this press closes again, nothing reopens
    rig.run(0.1);
    // Called directly, because F closes while open is true and could not ask for a reopening here.
    rig.station().OpenRecycler();
    // Long enough for the pending close to have hidden the panel, had the reopening not cancelled
    // it.
    rig.run(0.5);
    EXPECT_TRUE(rig.shown(panelPath));
    EXPECT_TRUE(rig.station().open);
}

// The unlock flags of the three slots and the path of the slot that should be focused. Stick comes
// before fiber, and fiber before coin.
struct FocusRow {
    bool stick, fiber, coin;
    const char* focused;  // null: nothing
};

void PrintTo(const FocusRow& r, std::ostream* os) { *os << (r.focused ? r.focused : "nothing"); }

class RecyclerFocusTest : public ::testing::TestWithParam<FocusRow> {};

TEST_P(RecyclerFocusTest, OpeningFocusesTheFirstUnlockedSlotAfterThreeTenths) {
    const FocusRow row = GetParam();
    RecyclerRig rig;
    // The rig has activated all three slots, so only these flags differ from row to row. They are
    // set before the press, since opening picks the slot.
    rig.station().stickUnlock = row.stick;
    rig.station().fiberUnlock = row.fiber;
    rig.station().coinUnlock = row.coin;
    rig.arrive();
    rig.press(Key::F);
    rig.run(0.2);
    // Nothing is selected at 0.2 seconds and the choice is made by 0.4, which brackets the delay
    // of three tenths.
    EXPECT_EQ(UISystem::selected(), nullptr);
    rig.run(0.2);
    EXPECT_EQ(UISystem::selected(), row.focused ? rig.object(row.focused) : nullptr);
}

// The cases are named by index because slot paths contain slashes, which a test name can't hold.
INSTANTIATE_TEST_SUITE_P(Unlocks, RecyclerFocusTest,
                         ::testing::Values(FocusRow{false, false, false, nullptr},
                                           FocusRow{true, true, true, stickSlot},
                                           FocusRow{false, true, true, fiberSlot},
                                           FocusRow{false, false, true, coinSlot}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RecyclerTest, EachSaleTakesOneItemForTheSlotsPriceAndThenCannotSell) {
    RecyclerRig rig;
    rig.money->numStick = 3;
    rig.openPanel();
    auto& slot = *rig.component<mouseOverRecycler>(stickSlot);
    // No frame runs between the clicks, so each one must complete its sale by itself.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(UISystem::click(stickSlot));
    EXPECT_EQ(rig.money->numStick, 0);
    EXPECT_EQ(rig.money->count, 3 * slot.sellAmount);
    // Earnings go to count; totalMoney is left alone by the sale.
    EXPECT_EQ(rig.money->totalMoney, 0);
    EXPECT_EQ(FarmRig::played("recycler_sell"), 3);
    // With the last stick sold, the slot's image has already taken on its sold-out colour.
    EXPECT_EQ(rig.component<Image>(stickSlot)->color, slot.alpha);
    EXPECT_EQ(rig.component<ParticleEffect>("Recycler/Sawdust")->startColor, slot.newColor);
    EXPECT_EQ(rig.component<Animator>("Canvas/Hud/Money")->currentState(), "moneyRiseAnim");
    // The fourth click still reaches the slot, but with no stick left it plays the refusal sound
    // and pays nothing.
    ASSERT_TRUE(UISystem::click(stickSlot));
    EXPECT_EQ(FarmRig::played("recycler_cant"), 1);
    EXPECT_EQ(rig.money->count, 3 * slot.sellAmount);
    rig.run(0.1);
    EXPECT_TRUE(rig.shown(std::string(stickSlot) + "/Cover"));
}

TEST(RecyclerTest, CoversShowExactlyWhileNoneOfTheirItemIsHeld) {
    RecyclerRig rig;
    rig.money->numFiber = 2;
    rig.openPanel();
    EXPECT_TRUE(rig.shown(std::string(stickSlot) + "/Cover"));
    EXPECT_FALSE(rig.shown(std::string(fiberSlot) + "/Cover"));
    EXPECT_TRUE(rig.shown(std::string(coinSlot) + "/Cover"));
    // Swaps the stock while the panel is open: the covers must follow the counts as they change,
    // not just as they were at opening.
    rig.money->numIrisCoin = 1;
    rig.money->numFiber = 0;
    rig.run(0.04);
    EXPECT_TRUE(rig.shown(std::string(fiberSlot) + "/Cover"));
    EXPECT_FALSE(rig.shown(std::string(coinSlot) + "/Cover"));
}

TEST(RecyclerTest, TheSawSpinsOnASale) {
    RecyclerRig rig;
    rig.money->numIrisCoin = 1;
    rig.openPanel();
    Animator& saw = *rig.component<Animator>("Recycler/Saw");
    rig.component<mouseOverRecycler>(coinSlot)->recycleItem();
    // Read before any frame runs, while the trigger is still set. A moment later the animator has
    // moved on to its spinning state.
    EXPECT_TRUE(saw.getTrigger("spin"));
    rig.run(0.1);
    EXPECT_EQ(saw.currentState(), "spinning");
    EXPECT_EQ(rig.money->numIrisCoin, 0);
    EXPECT_EQ(rig.money->count, rig.component<mouseOverRecycler>(coinSlot)->sellAmount);
}

}  // namespace
}  // namespace dusk::test
