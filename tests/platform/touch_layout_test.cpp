// Where the on-screen controls sit: as shipped until the player moves them,
// then always inside the window, on their thumb's half and within its reach,
// at any window size; sizes and fades stay in range; the stored text reads
// back and a bad one changes nothing.
#include <gtest/gtest.h>

#include "platform/input/TouchLayout.h"

namespace dusk {
namespace {

// Aspect ratios from 0.46 (390x844, upright) through 1.33 (1024x768) to 2.37 (2560x1080), so rules
// based on width and rules based on height each get a window where they are the tighter one.
constexpr Vec2 kSizes[] = {{1280, 720}, {844, 390}, {1920, 1080}, {1024, 768}, {2560, 1080}, {390, 844}};
constexpr TouchControl kAll[] = {TouchControl::Stick,  TouchControl::Interact, TouchControl::Water,
                                 TouchControl::Run,    TouchControl::Lantern,  TouchControl::Pause,
                                 TouchControl::Hotbar, TouchControl::Plant};

// The zone's rules, written out plainly.
void expectInZone(TouchControl c, const TouchLayout::Circle& p, Vec2 w) {
    // A hundredth of a pixel of slack: a circle pushed flush against an edge may land a rounding
    // error outside it.
    const float eps = 0.01f;
    EXPECT_GE(p.center.x - p.radius, -eps);
    EXPECT_LE(p.center.x + p.radius, w.x + eps);
    EXPECT_GE(p.center.y - p.radius, -eps);
    EXPECT_LE(p.center.y + p.radius, w.y + eps);
    // Stick is the one control for the left thumb; the other seven belong to the right. A new
    // left-hand control has to be added to this test as well.
    const bool left = c == TouchControl::Stick;
    if (left)
        EXPECT_LE(p.center.x, w.x / 2) << "the left thumb's half";
    else
        EXPECT_GE(p.center.x, w.x / 2) << "the right thumb's half";
    // y grows downwards, so w.y is the bottom edge and this is the bottom corner on the thumb's
    // own side. The centre may lie one window height plus its own radius from there: for the stick
    // at 1280x720, 720.72 + 115 = 835.72 pixels.
    const Vec2 corner{left ? 0.0f : w.x, w.y};
    EXPECT_LE((p.center - corner).length(), w.y * 1.001f + p.radius) << "within the thumb's reach";
}

TEST(TouchLayout, AsShippedUntilChangedAtEverySize) {
    TouchLayout layout;
    for (Vec2 w : kSizes)
        for (TouchControl c : kAll) {
            SCOPED_TRACE(std::string(TouchLayout::name(c)) + " at " + std::to_string(w.x) + "x" + std::to_string(w.y));
            const auto placed = layout.place(c, w), shipped = TouchLayout::shipped(c, w);
            // Compared exactly, not within a tolerance: an untouched layout has to give the
            // shipped numbers themselves, with no rounding from a trip through stored offsets.
            EXPECT_EQ(placed.center, shipped.center);
            EXPECT_EQ(placed.radius, shipped.radius);
            expectInZone(c, placed, w);  // the shipped layout already keeps the rules
        }
    // Fixed numbers, because the loop above would still pass if place and shipped drifted
    // together. Interact sits 150 from the right edge and 140 from the bottom.
    EXPECT_EQ(TouchLayout::shipped(TouchControl::Interact, {1280, 720}).center, (Vec2{1130, 580}));
    EXPECT_EQ(TouchLayout::shipped(TouchControl::Stick, {1280, 720}).radius, 115);
}

TEST(TouchLayout, AMovedControlStaysInItsThumbsZone) {
    // Targets all over (and off) the window, as fractions of its size.
    const Vec2 targets[] = {{-0.5f, -0.5f}, {0.0f, 0.0f},   {0.5f, 0.0f}, {1.5f, 1.5f}, {0.5f, 0.5f},
                            {0.05f, 0.95f}, {0.95f, 0.05f}, {0.3f, 0.7f}, {0.8f, 0.9f}};
    for (Vec2 w : kSizes)
        for (TouchControl c : kAll)
            for (Vec2 t : targets) {
                // A fresh layout for each of the 6 x 8 x 9 = 432 combinations, so no case starts
                // from where an earlier one left the control.
                TouchLayout layout;
                // Enlarged before the move, so the zone has to hold a circle bigger than the
                // shipped one.
                layout.setSize(c, 1.5f, w);
                // The fractions become pixels here: {1.5, 1.5} at 1280x720 asks for (1920, 1080),
                // well off the window, and the placed circle must still end up inside.
                layout.moveTo(c, {t.x * w.x, t.y * w.y}, w);
                SCOPED_TRACE(std::string(TouchLayout::name(c)) + " to " + std::to_string(t.x) + "," +
                             std::to_string(t.y) + " at " + std::to_string(w.x) + "x" + std::to_string(w.y));
                expectInZone(c, layout.place(c, w), w);
            }
}

TEST(TouchLayout, AMoveFollowsTheTargetWithinTheZoneAndScalesWithTheWindow) {
    TouchLayout layout;
    const Vec2 big{1280, 720}, phone{844, 390};
    layout.moveTo(TouchControl::Interact, {1000, 500}, big);
    EXPECT_EQ(layout.place(TouchControl::Interact, big).center, (Vec2{1000, 500}));
    EXPECT_FALSE(layout.isDefault());
    // On the phone the same move, scaled, from the same edges.
    const auto home = TouchLayout::shipped(TouchControl::Interact, phone);
    const float s = TouchLayout::scaleFor(phone);
    const Vec2 moved = layout.place(TouchControl::Interact, phone).center;
    // At 1280x720 the shipped centre is (1130, 580), so the move to (1000, 500) went 130 left and
    // 80 up. The phone applies that offset, times its scale, to its own shipped spot.
    EXPECT_NEAR(moved.x, home.center.x - 130 * s, 0.01);
    EXPECT_NEAR(moved.y, home.center.y - 80 * s, 0.01);
    // The stick cannot cross to the buttons' half.
    layout.moveTo(TouchControl::Stick, {1200, 600}, big);
    // The limit applies to the circle's edge, not just its centre: the window's middle at 640 less
    // the radius of 115 gives 525. expectInZone alone would accept a centre at 640.
    EXPECT_FLOAT_EQ(layout.place(TouchControl::Stick, big).center.x, 640 - 115);
    // Moved back home is home exactly.
    layout.moveTo(TouchControl::Interact, home.center, phone);
    layout.moveTo(TouchControl::Stick, TouchLayout::shipped(TouchControl::Stick, big).center, big);
    // Interact was moved at one window size and sent home at another, so any rounding left over
    // from the two scales must not count as a change.
    EXPECT_TRUE(layout.isDefault());
}

TEST(TouchLayout, SizeAndOpacityStayInRange) {
    TouchLayout layout;
    const Vec2 w{1280, 720};
    const std::pair<float, float> sizes[] = {{0.1f, TouchLayout::minSize}, {1.2f, 1.2f}, {9, TouchLayout::maxSize}};
    for (auto [asked, got] : sizes) {
        layout.setSize(TouchControl::Run, asked, w);
        EXPECT_FLOAT_EQ(layout.adjust(TouchControl::Run).size, got);
        // 46 is the shipped radius of Run at 1280x720, and the factor that multiplies it is the
        // limited one, not the one asked for.
        EXPECT_FLOAT_EQ(layout.place(TouchControl::Run, w).radius, 46 * got);
    }
    const std::pair<float, float> fades[] = {{0, TouchLayout::minOpacity}, {0.5f, 0.5f}, {3, 1}};
    for (auto [asked, got] : fades) {
        layout.setOpacity(TouchControl::Run, asked);
        EXPECT_FLOAT_EQ(layout.adjust(TouchControl::Run).opacity, got);
    }
    // The biggest stick in the corner still fits.
    layout.setSize(TouchControl::Stick, TouchLayout::maxSize, w);
    expectInZone(TouchControl::Stick, layout.place(TouchControl::Stick, w), w);
    const unsigned v = layout.version();
    layout.reset();
    EXPECT_TRUE(layout.isDefault());
    // Going back to the shipped layout is a change too, so the version has to rise rather than
    // return to an earlier value.
    EXPECT_GT(layout.version(), v);
}

TEST(TouchLayout, StoredTextReadsBackAndABadOneChangesNothing) {
    TouchLayout layout;
    const Vec2 w{1280, 720};
    // Position, size and opacity are each changed on a different control, so a field lost or
    // swapped in the text shows up in the comparison below.
    layout.moveTo(TouchControl::Pause, {1100, 200}, w);
    layout.setSize(TouchControl::Water, 1.25f, w);
    layout.setOpacity(TouchControl::Stick, 0.4f);
    TouchLayout restored;
    std::string error;
    ASSERT_TRUE(restored.setText(layout.text(), error)) << error;
    for (TouchControl c : kAll) EXPECT_EQ(restored.adjust(c), layout.adjust(c)) << TouchLayout::name(c);
    EXPECT_EQ(TouchLayout().text(), "") << "nothing stored for the shipped layout";

    // An entry is a control's name and four numbers, the last two being size and opacity, with ';'
    // between entries. In turn: a number too few, an unknown name, the same control twice, a word
    // for a number, a number too many, and nan.
    const char* bad[] = {"Interact 1 2 3",   "Banana 0 0 1 1",     "Interact 0 0 1 1;Interact 5 5 1 1",
                         "Interact x 0 1 1", "Interact 0 0 1 1 7", "Interact nan 0 1 1"};
    for (const char* text : bad) {
        TouchLayout l;
        // Set beforehand so that a reader which clears the layout before it finds the mistake
        // would lose this value and fail.
        l.setOpacity(TouchControl::Run, 0.5f);
        std::string why;
        EXPECT_FALSE(l.setText(text, why)) << text;
        EXPECT_FALSE(why.empty());
        EXPECT_FLOAT_EQ(l.adjust(TouchControl::Run).opacity, 0.5f) << "left alone: " << text;
    }
    // Out-of-range factors from elsewhere are brought into range.
    TouchLayout l;
    // Unlike the malformed texts, this one is accepted: 40 and -2 are readable numbers, so they
    // are limited just as setSize and setOpacity limit theirs.
    ASSERT_TRUE(l.setText("Run 0 0 40 -2", error));
    EXPECT_FLOAT_EQ(l.adjust(TouchControl::Run).size, TouchLayout::maxSize);
    EXPECT_FLOAT_EQ(l.adjust(TouchControl::Run).opacity, TouchLayout::minOpacity);
}

TEST(TouchLayout, UiAndWindowPixelsConvertBothWays) {
    for (Vec2 w : kSizes) {
        const Vec2 ui{100, 650};
        const Vec2 back = TouchLayout::windowToUi(TouchLayout::uiToWindow(ui, w), w);
        EXPECT_NEAR(back.x, ui.x, 1e-3);
        EXPECT_NEAR(back.y, ui.y, 1e-3);
    }
    // 844x390: the reference fills the height and is centred across.
    const Vec2 corner = TouchLayout::uiToWindow({0, 0}, {844, 390});
    // The scale is 390 / 720 = 0.5417, which makes the reference 693.33 pixels wide and leaves
    // (844 - 693.33) / 2 = 75.33 on either side.
    EXPECT_NEAR(corner.x, (844 - 1280 * 390.0f / 720) / 2, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
}

}  // namespace
}  // namespace dusk
