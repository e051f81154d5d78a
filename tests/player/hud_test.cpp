// The money record's HUD step (counter, gauge, dry-can marker) and the hotbar.
#include <gtest/gtest.h>

#include "player/PlayerRig.h"
#include "player/barIcons.h"

namespace dusk::test {
namespace {

// The members are plain pointers to objects made through the rig's engine, and nothing here
// deletes them. Declare a Hud after its rig, and before the first frame if the start step is to
// find the references set.
struct Hud {
    explicit Hud(PlayerRig& rig) {
        Engine& e = *rig.h.engine;
        e.beginBatch();
        GameObject* canvas = e.find("Canvas");
        counter = e.create("Money", canvas)->addComponent<Text>();
        gauge = e.create("WaterBar", canvas)->addComponent<Slider>();
        edge = e.create("WaterEdge", canvas);
        rig.money->text = counter;
        rig.money->waterBar = gauge;
        rig.money->waterEdge = edge;
        e.endBatch();
    }
    Text* counter;
    Slider* gauge;
    GameObject* edge;
};

TEST(MoneyHud, StartFillsTheCanAndConfinesAndHidesThePointer) {
    PlayerRig rig;
    Hud hud(rig);
    // Set before the first frame, so the 100 read back afterwards comes from the start step and
    // not from a default.
    rig.money->water = 3;
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(rig.money->water, 100);
    EXPECT_FALSE(rig.h.engine->input().pointerVisible);
    EXPECT_EQ(rig.h.engine->input().pointerLock, PointerLock::Confined);
}

TEST(MoneyHud, CounterShowsPlainDigitsAndWaterIsCappedAtTheCan) {
    PlayerRig rig;
    Hud hud(rig);
    rig.h.frames(1);
    struct Case {
        int count;
        const char* text;
    };
    // The long number would show a thousands separator if one were added, and the negative one
    // shows that the sign is kept. The text follows the count in the frame step, so a case needs
    // one frame before it is read.
    for (const Case& c : {Case{0, "0"}, Case{1234567, "1234567"}, Case{-20, "-20"}}) {
        rig.money->count = c.count;
        rig.h.frames(1);
        EXPECT_EQ(hud.counter->text, c.text);
    }
    rig.money->water = 180;
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(rig.money->water, 100);
    rig.money->water = -5;  // no lower clamp here
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(rig.money->water, -5);
}

TEST(MoneyHud, TheGaugeLagsTheWaterByThreeTimesTheFrameTime) {
    // Two frame lengths give two blend factors, 0.06 at 0.02 s and 0.05 at 1/60 s, so a fixed
    // factor per frame would fail one of them.
    for (double frame : {0.02, 1.0 / 60}) {
        SCOPED_TRACE(frame);
        PlayerRig rig(frame);
        Hud hud(rig);
        // The can is full after the start step, so a gauge already at 1 has no distance to cover
        // until the water drops.
        hud.gauge->setValue(1);
        rig.h.frames(1);  // start; the blend factor is still 0
        EXPECT_FLOAT_EQ(hud.gauge->value(), 1);
        rig.money->water = 20;
        float expected = 1;
        for (int i = 0; i < 30; ++i) {
            rig.h.frames(1);
            // The same blend worked out by hand, towards 20 / 100 = 0.2. With frames of 0.02 s the
            // first step gives 1 - 0.8 * 0.06 = 0.952 and the second 0.90688. After 30 steps about
            // 0.325 is left, hence the last check that the gauge is still above 0.2.
            expected += (0.2f - expected) * static_cast<float>(3 * frame);
            EXPECT_NEAR(hud.gauge->value(), expected, 1e-5);
        }
        EXPECT_GT(hud.gauge->value(), 0.2f);  // still on its way down
    }
}

TEST(MoneyHud, ADryCanHidesTheEdgeHalfASecondLaterOnce) {
    PlayerRig rig;
    Hud hud(rig);
    rig.h.frames(1);
    rig.money->water = 0;
    rig.h.frames(1);
    EXPECT_TRUE(rig.money->alreadyOut);
    // The frame above notices the dry can, and the two runs bracket the delay after it: still
    // visible at 0.44 s, hidden by 0.50 s.
    rig.h.run(0.44);
    EXPECT_TRUE(hud.edge->activeSelf());
    rig.h.run(0.06);
    EXPECT_FALSE(hud.edge->activeSelf());

    // The well shows it while refilling; still dry-flagged, nothing hides it again.
    hud.edge->setActive(true);
    // Twice the delay, so a timer started again by the still empty can would have hidden the edge
    // by now.
    rig.h.run(1);
    EXPECT_TRUE(hud.edge->activeSelf());
    // The well clears the flag after its refill; the next dry can hides it again.
    rig.money->water = 50;
    // The flag has to be cleared by hand here, as the money record's own step is not expected to
    // do it. With water at 50 the next half second must leave the edge visible.
    rig.money->alreadyOut = false;
    rig.h.run(0.5);
    EXPECT_TRUE(hud.edge->activeSelf());
    rig.money->water = 0;
    // Leaves room for the frame that notices the empty can plus the half second of delay.
    rig.h.run(0.6);
    EXPECT_FALSE(hud.edge->activeSelf());
}

TEST(MoneyHud, AnEmptyCanCapacityDoesNotBreakTheGauge) {
    PlayerRig rig;
    Hud hud(rig);
    // Water filled to a capacity of 0 makes the fraction 0 / 0, which is NaN in floating point. A
    // NaN blended into the gauge would stay there in later frames, so the run covers many frames
    // and not just one.
    rig.money->maxWater = 0;
    rig.h.run(0.5);
    EXPECT_FALSE(std::isnan(hud.gauge->value()));
    EXPECT_FLOAT_EQ(hud.gauge->value(), 0);
}

// ---------------------------------------------------------------- hotbar

const AnimatorController* hotbarController() {
    // Both transitions listen to the same trigger, so firing it once moves to the other page,
    // whichever is showing. That lets a test count accepted presses as changes of state.
    return controllerFromJson("testHotbarPages", R"({
        "parameters": [ {"name": "barChange", "type": "trigger"} ],
        "defaultState": "page1",
        "states": [ {"name": "page1", "length": 1}, {"name": "page2", "length": 1} ],
        "transitions": [ {"from": "page1", "to": "page2", "conditions": [ {"parameter": "barChange"} ]},
                         {"from": "page2", "to": "page1", "conditions": [ {"parameter": "barChange"} ]} ] })");
}

struct Hotbar {
    explicit Hotbar(PlayerRig& rig) {
        Engine& e = *rig.h.engine;
        e.beginBatch();
        GameObject* root = e.create("Hotbar", e.find("Canvas"));
        bar = root->addComponent<barIcons>();
        pages = root->addComponent<Animator>();
        pages->controller = hotbarController();
        sound = root->addComponent<AudioSource>();
        sound->clip = AudioClip::placeholder();
        // The order ties three things together: slot i is wired to labels[i], and the test's
        // expected texts use the same index. The stick count sits at index 3, between the third
        // and fourth seeds.
        Ref<Text>* slots[8] = {&bar->seedIconNum1, &bar->seedIconNum2, &bar->seedIconNum3, &bar->stickNum,
                               &bar->seedIconNum4, &bar->seedIconNum5, &bar->fiberNum,     &bar->irisCoinNum};
        for (int i = 0; i < 8; ++i) {
            labels[i] = e.create("Count" + std::to_string(i), root)->addComponent<Text>();
            *slots[i] = labels[i];
        }
        bar->gameManager = rig.manager;
        bar->pageAnimation = pages;
        bar->audioBar = sound;
        e.endBatch();
    }
    int sounds() const {
        int n = 0;
        // The path must match the object names given in the constructor. The comparison adds 0 or
        // 1, and the whole record is counted, so expected totals rely on it starting empty for a
        // new rig.
        for (const auto& r : AudioSystem::played()) n += r.source == "Canvas/Hotbar";
        return n;
    }
    barIcons* bar;
    Animator* pages;
    AudioSource* sound;
    Text* labels[8];
};

TEST(Hotbar, ShowsTheEightCounts) {
    PlayerRig rig;
    Hotbar hb(rig);
    moneyCount& m = *rig.money;
    // The eight numbers all differ, so two swapped labels cannot pass unnoticed.
    m.numSeeds1 = 5, m.numSeeds2 = 4, m.numSeeds3 = 3, m.numStick = 12;
    m.numSeeds4 = 2, m.numSeeds5 = 1, m.numFiber = 7, m.numIrisCoin = 9;
    rig.h.frames(2);
    const char* want[8] = {"5", "4", "3", "12", "2", "1", "7", "9"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(hb.labels[i]->text, want[i]) << i;
}

TEST(Hotbar, PagesSwitchAtMostOnceEveryHalfSecond) {
    struct Case {
        const char* name;
        std::vector<double> presses;
        bool pad;
        int switches;
    };
    // Presses are in seconds. A gap of 0.3 s falls inside the half-second cool-down and is
    // dropped, while gaps of 0.56 and 0.6 s fall outside it and count.
    const Case table[] = {
        {"one press", {0.1}, false, 1},
        {"second press inside the cool-down", {0.1, 0.4}, false, 1},
        {"second press just after it", {0.1, 0.66}, false, 2},
        {"three quick presses", {0.1, 0.2, 0.3}, true, 1},
        {"select button, spaced", {0.1, 0.7, 1.3}, true, 3},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        PlayerRig rig;
        Hotbar hb(rig);
        rig.h.input.gamepad(0, true);
        for (double t : c.presses) {
            if (c.pad)
                rig.h.input.pressPad(t, PadButton::Select);
            else
                rig.h.input.pressVirtual(t, VirtualButton::Hotbar);
        }
        int pageChanges = 0;
        std::string page = hb.pages->currentState();
        // The last press comes at 1.3 s, so its cool-down ends near 1.8 s and onCD must be false
        // after the full 2 s. Comparing with the previous frame's page counts a switch there and
        // back as two.
        rig.runWatching(2, [&] {
            if (hb.pages->currentState() != page) ++pageChanges;
            page = hb.pages->currentState();
        });
        EXPECT_EQ(hb.sounds(), c.switches);
        EXPECT_EQ(pageChanges, c.switches);
        EXPECT_FALSE(hb.bar->onCD);
    }
}

}  // namespace
}  // namespace dusk::test
