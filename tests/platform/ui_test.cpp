// UI: focus, navigation, submit, disabled elements, bindings, value elements, pointer and fades.
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

namespace dusk {
namespace {

// A scene-bound target: a button names "Shop/uiTestShop.buyMotor".
class uiTestShop : public Behaviour {
public:
    int motors = 0;
    void buyMotor() { ++motors; }
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        // The name given here is the part of a binding after the dot, and the lambda is what runs
        // when the binding is invoked. It holds this, so it is good only while the component
        // lives.
        v.operation("buyMotor", [this] { buyMotor(); });
    }
};
// The string is the type name a binding uses between the slash and the dot, so it must match the
// bindings and log lines in the tests below.
const TypeRegistrar<uiTestShop> regShop("uiTestShop");

// The position is the element's centre relative to its parent, not its corner: {100, 100} with the
// default size covers 40..160 across and 80..120 down. The pointer tests rely on these bounds.
template <class T = Button>
T* element(const char* name, GameObject* parent, Vec2 at, Vec2 size = {120, 40}) {
    GameObject* o = engine().create(name, parent);
    o->localPosition = {at.x, at.y, 0};
    o->addComponent<RectTransform>()->size = size;
    return o->addComponent<T>();
}

// A 2 x 2 grid of buttons on a canvas:  A B / C D  (y grows downwards).
struct Grid {
    GameObject* canvas;
    Button *a, *b, *c, *d;
    std::vector<std::string> clicks;
    Grid() {
        canvas = engine().create("Canvas");
        canvas->addComponent<Canvas>();
        a = element("A", canvas, {100, 100});
        b = element("B", canvas, {300, 100});
        c = element("C", canvas, {100, 200});
        d = element("D", canvas, {300, 200});
        for (Button* x : {a, b, c, d}) {
            // A copy of the name, taken by value into the listener, which outlives this loop. The
            // listener also holds this, so a Grid must stay where it was built while its buttons
            // can be pressed.
            std::string n = x->gameObject()->name;
            x->onClick.addListener([this, n] { clicks.push_back(n); });
        }
    }
};

// No focus reads as "", so a test can check for it with the same comparison it uses for a name.
std::string selectedName() {
    GameObject* o = UISystem::selected();
    return o ? o->name : "";
}

enum class Via { Keys, Dpad, Stick };
struct NavCase {
    const char* name;
    Via via;
    std::vector<MoveDirection> moves;
    const char* disabled;  // "" for none
    const char* expected;
};
// Cases print by name in test listings.
inline void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class UINavigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(UINavigation, MovesFocusBetweenFocusableElements) {
    const NavCase& nc = GetParam();
    test::Harness h(0.02);
    Grid g;
    // Looks at the first character, so "" skips the lookup. The button is only made
    // non-interactable; it stays visible and in its place.
    if (*nc.disabled) engine().find(std::string("Canvas/") + nc.disabled)->getComponent<Button>()->interactable = false;
    h.input.gamepad(0, true);
    h.frames(1);
    UISystem::setSelected(g.a->gameObject());
    // Input is scheduled slightly ahead of the harness clock, so each press falls in a frame that
    // has yet to run.
    double t = h.now() + 0.05;
    for (MoveDirection m : nc.moves) {
        // The three tables are indexed by the value of MoveDirection and must keep its order:
        // Left, Right, Up, Down. Reordering the enum without them would send the wrong input.
        const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down};
        const PadButton pads[] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp, PadButton::DpadDown};
        const Vec2 sticks[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};  // stick y is up
        const int i = static_cast<int>(m);
        if (nc.via == Via::Keys) h.input.press(t, keys[i]);
        if (nc.via == Via::Dpad) h.input.pressPad(t, pads[i]);
        // Held for 0.1 s out of the 0.2 s between moves, so the stick is back at rest before the
        // next push and each push counts as one move.
        if (nc.via == Via::Stick) h.input.stick(t, 0, sticks[i], 0.1);
        t += 0.2;
    }
    h.run(t - h.now() + 0.1);
    EXPECT_EQ(selectedName(), nc.expected);
    EXPECT_TRUE(g.clicks.empty()) << "moving never presses";
}

using M = MoveDirection;
// With D disabled, two cases show how the next element is found. From C, Right passes over D and
// reaches B, which lies to the right though a row higher. From B, Down reaches C, which lies lower
// though a column to the left. With nothing that way, as Left and Up from A, the focus stays put.
INSTANTIATE_TEST_SUITE_P(
    Table, UINavigation,
    ::testing::Values(NavCase{"keysRight", Via::Keys, {M::Right}, "", "B"},
                      NavCase{"keysDown", Via::Keys, {M::Down}, "", "C"},
                      NavCase{"keysRightDown", Via::Keys, {M::Right, M::Down}, "", "D"},
                      NavCase{"keysRoundTrip", Via::Keys, {M::Right, M::Down, M::Left, M::Up}, "", "A"},
                      NavCase{"keysNothingLeft", Via::Keys, {M::Left, M::Up}, "", "A"},
                      NavCase{"disabledSkippedForNextInDirection", Via::Keys, {M::Down, M::Right}, "D", "B"},
                      NavCase{"disabledNeighbourBelow", Via::Keys, {M::Right, M::Down}, "D", "C"},
                      NavCase{"dpadRightDown", Via::Dpad, {M::Right, M::Down}, "", "D"},
                      NavCase{"stickDown", Via::Stick, {M::Down}, "", "C"},
                      NavCase{"stickRightDown", Via::Stick, {M::Right, M::Down}, "", "D"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UI, HeldStickRepeatsAfterTheDelay) {
    test::Harness h(0.01);
    GameObject* canvas = engine().create("Canvas");
    std::vector<Button*> row;
    // Six buttons though the test ends on R4: one repeat too many would show as R5 instead of
    // being hidden by the end of the row.
    for (int i = 0; i < 6; ++i)
        row.push_back(element(("R" + std::to_string(i)).c_str(), canvas, {100.0f + 150 * i, 100}));
    h.input.gamepad(0, true);
    h.frames(1);
    UISystem::setSelected(row[0]->gameObject());
    // Let go after 0.3 s, before the first repeat is due at 0.5 s.
    h.input.stick(h.now() + 0.02, 0, {1, 0}, 0.3);
    h.run(0.5);
    EXPECT_EQ(selectedName(), "R1") << "a short hold moves once";
    // Three moves take R1 to R4. Release at 0.65 s falls midway between the repeat at 0.6 s and
    // the one that would follow at 0.7 s, so a frame's shift in timing does not change the count.
    h.input.stick(h.now() + 0.02, 0, {1, 0}, 0.65);  // moves at 0, 0.5 and 0.6 s
    h.run(1.0);
    EXPECT_EQ(selectedName(), "R4");
}

TEST(UI, SubmitWithEnterOrSouthPressesTheFocusedButton) {
    test::Harness h;
    Grid g;
    h.input.gamepad(0, true);
    h.frames(1);
    UISystem::setSelected(g.b->gameObject());
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.2);
    h.input.pressPad(h.now() + 0.05, PadButton::South);
    h.run(0.2);
    // Exactly two entries: each run of 0.2 s spans many frames, yet one press submits once.
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"B", "B"}));
}

TEST(UI, DisabledButtonsIgnorePressesClicksAndSubmit) {
    test::Harness h;
    Grid g;
    g.b->interactable = false;
    h.frames(1);
    UISystem::setSelected(g.b->gameObject());  // focus given by code anyway
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.2);
    EXPECT_FALSE(UISystem::click("Canvas/B"));
    EXPECT_TRUE(h.logged("UI: click on Canvas/B: not interactable"));
    // This aims at B's centre. Tests run a frame after pointerClick before they look at the
    // result, while click by path is checked as soon as it returns.
    UISystem::pointerClick({300, 100});
    h.frames(1);
    EXPECT_TRUE(g.clicks.empty());
    // The same button works once the flag is back, so the silence above came from the flag and not
    // from a wrong path.
    g.b->interactable = true;
    EXPECT_TRUE(UISystem::click("Canvas/B"));
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"B"}));
}

TEST(UI, WhileCoveredNoTapOrKeyReachesTheElements) {
    test::Harness h;
    Grid g;
    h.frames(1);
    UISystem& ui = *UISystem::get();
    // B has the focus before the cover goes on, so Enter has a target to press and the tap on A
    // has a focus to take away.
    UISystem::setSelected(g.b->gameObject());
    ui.setCovered(true);
    UISystem::pointerClick({100, 100});
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.2);
    EXPECT_TRUE(g.clicks.empty()) << "nothing under the cover is pressed";
    EXPECT_EQ(selectedName(), "B") << "nor focused";
    ui.setCovered(false);
    UISystem::pointerClick({100, 100});
    h.frames(1);
    // A single A: the tap and the Enter made under the cover were dropped, not kept until it came
    // off.
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"A"}));
}

TEST(UI, ClickByPathGoesThroughFocusAndSubmit) {
    test::Harness h;
    Grid g;
    std::vector<std::string> events;
    g.c->onSelect.addListener([&] { events.push_back("select C"); });
    g.a->onDeselect.addListener([&] { events.push_back("deselect A"); });
    g.c->onClick.addListener([&] { events.push_back("click C"); });
    UISystem::setSelected(g.a->gameObject());
    EXPECT_TRUE(UISystem::click("Canvas/C"));
    EXPECT_EQ(selectedName(), "C");
    // The order matters to handlers: the old element hears that it lost the focus before the new
    // one gains it, and the click comes last, when the focus has already moved.
    EXPECT_EQ(events, (std::vector<std::string>{"deselect A", "select C", "click C"}));

    struct Bad {
        const char* path;
        const char* line;
    };
    // D still exists but is inactive, which has to be reported as hidden and not as missing. Plain
    // exists and is active but has no element component that could take the focus.
    g.d->gameObject()->setActive(false);
    engine().create("Plain", g.canvas);
    for (const Bad& bad : {Bad{"Canvas/Nope", "UI: click on Canvas/Nope: no such object"},
                           Bad{"Canvas/D", "UI: click on Canvas/D: hidden"},
                           Bad{"Canvas/Plain", "UI: click on Canvas/Plain: not a focusable element"}}) {
        EXPECT_FALSE(UISystem::click(bad.path));
        EXPECT_TRUE(h.logged(bad.line)) << bad.line;
    }
    EXPECT_EQ(selectedName(), "C") << "failed clicks leave the focus alone";
}

// Opens a "panel" and focuses its first button on the same press that opens it.
class PanelOpener : public Behaviour {
public:
    Ref<GameObject> first;
    void update() override {
        // The gamepad pointer is null while none is connected, so it is tested before the button
        // is read.
        if (const auto* pad = engine().input().gamepad(); pad && pad->pressed(PadButton::South))
            UISystem::setSelected(first.get());
    }
};

TEST(UI, FocusGivenThisFrameDoesNotTakeThisFramesPress) {
    test::Harness h;
    Grid g;
    auto* opener = engine().create("Opener")->addComponent<PanelOpener>();
    opener->first = g.a->gameObject();
    h.input.gamepad(0, true);
    h.input.pressPad(0.1, PadButton::South);
    h.run(0.3);
    EXPECT_EQ(selectedName(), "A");
    EXPECT_TRUE(g.clicks.empty()) << "the press that opened the panel does not buy its first item";
    // With the opener off, the next South is an ordinary press on a button that already has the
    // focus, and it counts. This shows that A could be pressed all along and only the opening
    // press was held back.
    opener->setEnabled(false);
    h.input.pressPad(h.now() + 0.05, PadButton::South);
    h.run(0.2);
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"A"}));
}

TEST(UI, SceneBoundOperationsRunThroughTheOperationList) {
    test::Harness h;
    auto* shop = engine().create("Shop")->addComponent<uiTestShop>();
    Grid g;
    // The same binding twice runs twice, which gives the 2 below: entries are carried out one by
    // one and repeats are not merged.
    g.a->onClick.bindings = {"Shop/uiTestShop.buyMotor", "Shop/uiTestShop.buyMotor"};
    EXPECT_TRUE(UISystem::click("Canvas/A"));
    EXPECT_EQ(shop->motors, 2);
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"A"})) << "code handlers run as well";

    struct Bad {
        const char* binding;
        const char* line;
    };
    // One case for each step of resolving a binding, in order: the form (no slash), the object,
    // the component on it, and the operation in that component. Each failure returns false and
    // logs the step that stopped it.
    for (const Bad& bad : {
             Bad{"Shop.buyMotor",
                 "UI: bound operation \"Shop.buyMotor\" is not of the form Object/componentType.operation"},
             Bad{"Nowhere/uiTestShop.buyMotor",
                 "UI: bound operation \"Nowhere/uiTestShop.buyMotor\": no object Nowhere"},
             Bad{"Shop/Button.press", "UI: bound operation \"Shop/Button.press\": no Button on Shop"},
             Bad{"Shop/uiTestShop.sellMotor",
                 "UI: bound operation \"Shop/uiTestShop.sellMotor\": uiTestShop has no operation sellMotor"},
         }) {
        EXPECT_FALSE(invokeBinding(bad.binding));
        EXPECT_TRUE(h.logged(bad.line)) << bad.line;
    }
    // Still the 2 from the click: none of the failed bindings ran anything.
    EXPECT_EQ(shop->motors, 2);
}

struct DropCase {
    int options;
    int set;
    int expected;
};

TEST(UI, DropdownValueIsLimitedToTheList) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    auto* dd = element<Dropdown>("Res", canvas, {100, 100});
    auto* caption = engine().create("Caption", dd->gameObject())->addComponent<Text>();
    dd->captionText = caption;
    std::vector<int> changes;
    dd->onValueChanged.addListener([&](int v) { changes.push_back(v); });
    // Options, index set, index expected. With three options 5 is limited to 2 and -1 to 0; an
    // empty list has no valid index and reads as 0. The dropdown is shared by the cases, so each
    // starts from the cleared list of the one before.
    const DropCase cases[] = {{3, 1, 1}, {3, 5, 2}, {3, -1, 0}, {3, 2, 2}, {1, 4, 0}, {0, 3, 0}};
    for (const auto& c : cases) {
        dd->clearOptions();
        for (int i = 0; i < c.options; ++i) dd->addOptions({"opt" + std::to_string(i)});
        dd->setValue(c.set);
        EXPECT_EQ(dd->value(), c.expected) << c.options << " options, set " << c.set;
        EXPECT_EQ(caption->text, c.options ? "opt" + std::to_string(c.expected) : "");
    }
    // Clearing puts the value back to 0 silently, so only 0 -> 1, 0 -> 2 (twice) are changes.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 2}));
    changes.clear();
    dd->setValueWithoutNotify(0);
    EXPECT_TRUE(changes.empty());
}

TEST(UI, DropdownStaysInsideARebuiltOrShrunkList) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    auto* dd = element<Dropdown>("Res", canvas, {100, 100});
    auto* caption = engine().create("Caption", dd->gameObject())->addComponent<Text>();
    dd->captionText = caption;
    std::vector<int> changes;
    dd->onValueChanged.addListener([&](int v) { changes.push_back(v); });
    dd->addOptions({"a", "b", "c", "d"});
    dd->setValue(3);
    dd->clearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text, "");
    dd->addOptions({"x", "y"});
    EXPECT_EQ(dd->value(), 0) << "a shorter list never leaves the old index behind";
    // Adding options is enough to show the first one in the caption; no setValue is needed.
    EXPECT_EQ(caption->text, "x");
    dd->setValue(1);
    EXPECT_EQ(changes, (std::vector<int>{3, 1})) << "clearing does not notify";
    // Options edited directly: the value reads as the nearest index in the list.
    dd->options.pop_back();
    EXPECT_EQ(dd->value(), 0);
    dd->setValue(5);
    EXPECT_EQ(changes.size(), 2u) << "clamped to the value it already has";
    // options is a plain public list, so pop_back runs no dropdown code. Whoever edits it directly
    // calls this to bring the caption back in line, here from "y" to "x".
    dd->refreshShownValue();
    EXPECT_EQ(caption->text, "x");
    dd->options.clear();
    EXPECT_EQ(dd->value(), 0);
    // An open list that lost its options picks within what is left.
    dd->addOptions({"p", "q", "r"});
    h.frames(1);
    UISystem::setSelected(dd->gameObject());
    double t = h.now() + 0.05;
    h.input.press(t, Key::Enter);
    // t is moved on inside the call, so the presses come 0.1 s apart and t ends at the time of the
    // last one, which the run below is measured from.
    h.input.press(t += 0.1, Key::Down);
    h.input.press(t += 0.1, Key::Down);
    h.run(t - h.now() + 0.05);
    ASSERT_TRUE(dd->expanded());
    // The two Downs put the highlight on row 2, "r". Cutting the list to "p" and "q" while it is
    // open leaves that row past the end, so Enter has to pick row 1, the last one left.
    dd->options.resize(2);
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.15);
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(changes.back(), 1);
}

TEST(UI, DropdownListOpensMovesAndPicksWithinTheList) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    auto* dd = element<Dropdown>("Scheme", canvas, {100, 100});
    dd->addOptions({"zero", "one", "two"});
    std::vector<int> changes;
    dd->onValueChanged.addListener([&](int v) { changes.push_back(v); });
    h.frames(1);
    UISystem::setSelected(dd->gameObject());
    double t = h.now() + 0.05;
    h.input.press(t, Key::Enter);
    // From row 0 the highlight goes 1, 2 and then stays at 2 for the last two presses: it neither
    // wraps round nor leaves the list.
    for (int i = 0; i < 4; ++i) h.input.press(t += 0.1, Key::Down);  // past the end
    h.input.press(t += 0.1, Key::Enter);
    h.run(t - h.now() + 0.1);
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 2);
    // One entry for the whole visit: moving the highlight does not notify, only the pick does.
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(selectedName(), "Scheme") << "moving inside the open list keeps the focus";
    h.input.press(h.now() + 0.05, Key::Enter);
    h.input.press(h.now() + 0.15, Key::Escape);
    h.run(0.3);
    EXPECT_FALSE(dd->expanded()) << "cancel closes the list";
    EXPECT_EQ(dd->value(), 2);
}

TEST(UI, PointerPicksFromTheOpenDropdownList) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    canvas->addComponent<Canvas>();
    auto* dd = element<Dropdown>("Scheme", canvas, {100, 100});  // 40..160 x 80..120
    dd->addOptions({"zero", "one", "two"});
    auto* below = element("Below", canvas, {100, 180});  // under the second row of the open list
    int belowClicks = 0;
    below->onClick.addListener([&] { ++belowClicks; });
    std::vector<int> changes;
    dd->onValueChanged.addListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(dd->optionAt({100, 130}), -1) << "no rows while closed";
    UISystem::pointerClick({100, 100});
    h.frames(1);
    ASSERT_TRUE(dd->expanded());
    // Rows have the size of the closed dropdown and are stacked under it: row 0 covers 120..160
    // down, row 1 160..200 and row 2 200..240.
    EXPECT_EQ(dd->optionRect(1), (UIRect{40, 160, 120, 40}));
    struct RowCase {
        Vec2 at;
        int row;
    };
    // The points sit close to the edges of the rows: y 199 is still row 1 and y 239 row 2, while y
    // 241 is below the list and x 170 is to the right of it, past 160.
    for (const RowCase& c : {RowCase{{100, 130}, 0}, RowCase{{150, 199}, 1}, RowCase{{41, 239}, 2},
                             RowCase{{100, 241}, -1}, RowCase{{170, 130}, -1}})
        EXPECT_EQ(dd->optionAt(c.at), c.row) << c.at.x << "," << c.at.y;
    engine().input().pointerVisible = true;
    engine().input().pointerPosition = {100, 215};
    h.frames(1);
    EXPECT_EQ(dd->highlighted(), 2) << "hovering a row highlights it";
    EXPECT_FALSE(below->isHovered()) << "the list covers what is under it";
    engine().input().pointerPosition = {700, 700};
    // A click carries its own position, so it lands here although the pointer was just moved to
    // (700, 700). The spot is inside row 1 and is also the centre of Below, so only one of the two
    // can have it.
    UISystem::pointerClick({100, 180});
    h.frames(1);
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(belowClicks, 0) << "the row took the click";
    EXPECT_EQ(selectedName(), "Scheme");
    // Open again and click away: closed, nothing chosen; closed, the same spot is the button again.
    UISystem::pointerClick({100, 100});
    h.frames(1);
    ASSERT_TRUE(dd->expanded());
    UISystem::pointerClick({700, 700});
    h.frames(1);
    EXPECT_FALSE(dd->expanded());
    UISystem::pointerClick({100, 180});
    h.frames(1);
    // The same spot that picked a row now presses Below, so it was the open list that kept the
    // earlier click from it.
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(changes.size(), 1u);
}

TEST(UI, SliderChangeHandlerAndArrowSteps) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    auto* slider = element<Slider>("Volume", canvas, {100, 100});
    auto* below = element("Back", canvas, {100, 200});
    auto* fill = engine().create("Fill", slider->gameObject())->addComponent<Image>();
    slider->fillImage = fill;
    std::vector<float> changes;
    slider->onValueChanged.addListener([&](float v) { changes.push_back(v); });
    slider->setValue(0.25f);
    slider->setValue(0.25f);
    // The slider runs from 0 to 1 here, so 3 is limited to 1, and the handler is told the limited
    // value.
    slider->setValue(3.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    slider->setValue(0.5f);
    ASSERT_EQ(changes.size(), 3u) << "unchanged values do not notify";
    EXPECT_FLOAT_EQ(changes[0], 0.25f);
    EXPECT_FLOAT_EQ(changes[1], 1.0f);
    h.frames(1);
    UISystem::setSelected(slider->gameObject());
    h.input.press(h.now() + 0.05, Key::Left);
    h.input.press(h.now() + 0.15, Key::Left);
    h.input.press(h.now() + 0.25, Key::Right);
    h.run(0.4);
    // One arrow press is a step of 0.1: from 0.5 the two Lefts give 0.4 and 0.3, and Right goes
    // back to 0.4. Each step is a change, so the count goes from 3 to 6.
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5);
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_NEAR(fill->fillAmount, 0.4f, 1e-5);
    h.input.press(h.now() + 0.05, Key::Down);
    h.run(0.2);
    EXPECT_EQ(selectedName(), "Back") << "up/down leave a horizontal slider";
    (void)below;
}

TEST(UI, ToggleSubmitFlipsAndNotifies) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    auto* toggle = element<Toggle>("Full", canvas, {100, 100});
    std::vector<bool> changes;
    toggle->onValueChanged.addListener([&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(UISystem::click("Canvas/Full"));
    EXPECT_TRUE(UISystem::click("Canvas/Full"));
    // Turns it on silently, so the setIsOn that follows finds nothing to change. Neither call adds
    // to the two entries from the clicks.
    toggle->setIsOnWithoutNotify(true);
    toggle->setIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
}

TEST(UI, PointerEnterAndClick) {
    test::Harness h;
    Grid g;
    int enters = 0, exits = 0;
    g.b->onPointerEnter.addListener([&] { ++enters; });
    g.b->onPointerExit.addListener([&] { ++exits; });
    // Inside B, which covers 240..360 across and 80..120 down, but off its centre, so the whole
    // rectangle has to count.
    engine().input().pointerPosition = {290, 95};
    h.frames(3);
    EXPECT_EQ(enters, 1) << "once per entry, not per frame";
    EXPECT_TRUE(g.b->isHovered());
    EXPECT_EQ(selectedName(), "") << "hovering does not focus";
    engine().input().pointerPosition = {700, 700};
    h.frames(1);
    EXPECT_EQ(exits, 1);
    UISystem::pointerClick({105, 205});
    // Clicking on nothing presses nothing and also leaves the focus on C, where the click before
    // it put it.
    UISystem::pointerClick({700, 700});  // nothing there
    h.frames(1);
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"C"}));
    EXPECT_EQ(selectedName(), "C");
}

TEST(UI, APanelDrawnOverElementsTakesThePointer) {
    test::Harness h;
    Grid g;
    // A modal box over the whole grid, with its own button whose icon reaches past it.
    GameObject* panel = engine().create("Panel", g.canvas);
    panel->localPosition = {200, 150, 0};
    // Centred on (200, 150), the panel covers 0..400 by 0..300 and so all four grid buttons.
    // Positions inside it are relative: Ok is centred on (200, 190) and covers 150..250 across.
    panel->addComponent<RectTransform>()->size = {400, 300};
    Image* box = panel->addComponent<Image>();
    Button* ok = element("Ok", panel, {0, 40}, {100, 30});
    ok->onClick.addListener([&] { g.clicks.push_back("Ok"); });
    GameObject* icon = engine().create("Icon", ok->gameObject());
    icon->localPosition = {60, 0, 0};
    icon->addComponent<RectTransform>()->size = {40, 30};
    // The icon has a picture but no Button, so a click on it has to be passed up to Ok, its
    // parent. It covers 240..280 across, and the test point at x 270 is past Ok's edge at 250 and
    // over D as well, yet D must not get the click.
    icon->addComponent<Image>();
    int enters = 0;
    g.a->onPointerEnter.addListener([&] { ++enters; });
    engine().input().pointerPosition = {100, 100};
    h.frames(2);
    EXPECT_EQ(enters, 0) << "no hover through the panel";
    struct Case {
        const char* what;
        Vec2 at;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"the panel's blank part over A", {100, 100}, {}},
        {"the panel's blank part over D", {300, 200}, {}},
        {"its own button", {200, 190}, {"Ok"}},
        {"its button's icon, past the button", {270, 190}, {"Ok"}},
    };
    for (const Case& c : cases) {
        g.clicks.clear();
        UISystem::pointerClick(c.at);
        h.frames(1);
        EXPECT_EQ(g.clicks, c.clicks) << c.what;
    }
    // A see-through or click-through picture, or none, lets the pointer reach A.
    for (int way = 0; way < 3; ++way) {
        // Each way switches off one thing and restores the others: way 0 the picture's opacity,
        // way 1 its raycastTarget, way 2 the panel itself. Any one of them alone must let the
        // click through.
        box->color.a = way == 0 ? 0.0f : 1.0f;
        box->raycastTarget = way != 1;
        panel->setActive(way != 2);
        g.clicks.clear();
        UISystem::pointerClick({100, 100});
        h.frames(1);
        EXPECT_EQ(g.clicks, (std::vector<std::string>{"A"})) << "way " << way;
    }
}

TEST(UI, PointerClickReachesItsHandlersApartFromSubmit) {
    test::Harness h;
    Grid g;
    int pointerClicks = 0;
    g.b->onPointerClick.addListener([&] { ++pointerClicks; });
    g.b->interactable = false;
    UISystem::pointerClick({300, 100});
    h.frames(1);
    EXPECT_EQ(pointerClicks, 1) << "heard on a non-interactable element";
    EXPECT_TRUE(g.clicks.empty()) << "but the button itself ignores it";
    // A non-interactable element hears the pointer click but does not take the focus from it.
    EXPECT_EQ(selectedName(), "");
    g.b->interactable = true;
    UISystem::pointerClick({300, 100});
    // Both clicks are made before the frame runs, and both are carried out in the order they came,
    // hence B before A below.
    UISystem::pointerClick({100, 100});  // another element: B's handler stays quiet
    h.frames(1);
    EXPECT_EQ(pointerClicks, 2);
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"B", "A"}));
    UISystem::setSelected(g.b->gameObject());
    h.frames(1);
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.15);
    EXPECT_TRUE(UISystem::click("Canvas/B"));
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"B", "A", "B", "B"}));
    EXPECT_EQ(pointerClicks, 2) << "submit by key or by path is not a pointer click";
    // A handler that hides its element stops the submit.
    g.c->onPointerClick.addListener([&] { g.c->gameObject()->setActive(false); });
    UISystem::pointerClick({100, 200});
    h.frames(1);
    // Still the four from before. C's onPointerClick runs ahead of the submit, and C is hidden by
    // the time its onClick would have added a fifth.
    EXPECT_EQ(g.clicks.size(), 4u);
}

TEST(UI, ButtonTintFollowsStateWithoutTouchingTheImageColour) {
    test::Harness h;
    Grid g;
    auto* img = g.a->gameObject()->addComponent<Image>();
    img->color = {0.35f, 0.35f, 0.35f, 1};  // a panel greys it out itself
    g.a->targetImage = img;
    g.a->interactable = false;
    h.frames(1);
    // The button writes its state colour to tint and leaves color to whoever owns the picture. If
    // it wrote to color, the grey set above would be lost at the next change of state.
    EXPECT_EQ(img->tint, g.a->disabledColor);
    EXPECT_EQ(img->color, (Color{0.35f, 0.35f, 0.35f, 1}));
    g.a->interactable = true;
    h.frames(1);
    EXPECT_EQ(img->tint, g.a->normalColor);
}

struct FadeCase {
    const char* name;
    bool unscaled;
    float timeScale;
    float alphaAfterOne;  // after 1 s of a 2 s fade from 1 to 0
};
// Cases print by name in test listings.
inline void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class UIFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(UIFade, CrossFadeAlphaFollowsItsClock) {
    const FadeCase& c = GetParam();
    test::Harness h(0.01);
    auto* img = engine().create("Black")->addComponent<Image>();
    img->setAlpha(1);
    // Set before the fade starts, so the whole first second runs at this scale.
    engine().time().setTimeScale(c.timeScale);
    img->crossFadeAlpha(0, 2.0f, c.unscaled);
    h.run(1.0);
    // A 0.01 s frame moves a 2 s fade by 0.005, so the tolerance allows for about four frames of
    // offset between the fade and the run.
    EXPECT_NEAR(img->alpha(), c.alphaAfterOne, 0.02f);
    engine().time().setTimeScale(1);
    // Long enough for the slowest case: scaledPaused has made no progress yet and needs the full 2
    // s from here.
    h.run(2.5);
    EXPECT_EQ(img->alpha(), 0.0f) << "ends exactly on the target";
    EXPECT_FALSE(img->fading());
}

// After one real second of a 2 s fade, scaled at speed 1 is halfway, 0.5. At scale 0 the scaled
// clock stands still and alpha stays 1, while the unscaled one reaches 0.5 all the same. At half
// speed only 0.5 s has counted, a quarter of the way: 0.75.
INSTANTIATE_TEST_SUITE_P(Table, UIFade,
                         ::testing::Values(FadeCase{"scaled", false, 1, 0.5f}, FadeCase{"scaledPaused", false, 0, 1.0f},
                                           FadeCase{"unscaledPaused", true, 0, 0.5f},
                                           FadeCase{"scaledHalfSpeed", false, 0.5f, 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UI, ZeroDurationFadeSetsAlphaAtOnce) {
    test::Harness h;
    auto* img = engine().create("Black")->addComponent<Image>();
    // No frame is run before the checks, so the call itself has to set the alpha and must not
    // leave a fade for a later update to finish.
    img->crossFadeAlpha(0.25f, 0);
    EXPECT_EQ(img->alpha(), 0.25f);
    EXPECT_FALSE(img->fading());
}

}  // namespace
}  // namespace dusk
