// Trigger contacts, the character mover, and presses inside fixed steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Sits on the zone next to its trigger and writes down what the engine calls. Keys are read inside
// the stay handler, so they are counted once per fixed step and only while something is inside the
// trigger.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    int stays = 0;
    int pressesSeen = 0, heldSteps = 0;
    bool destroyOtherOnEnter = false;
    bool switchSelfOffOnEnter = false;
    void onTriggerEnter(Collider& c) override {
        // The name is noted before the flags act, since destroying the other object comes next.
        events.push_back("enter " + c.gameObject()->name);
        if (destroyOtherOnEnter) engine().destroy(c.gameObject());
        // Finds the collider on the log's own object, so the trigger switches itself off in the
        // middle of its own callback.
        if (switchSelfOffOnEnter) getComponent<Collider>()->setEnabled(false);
    }
    void onTriggerStay(Collider&) override {
        ++stays;
        if (engine().input().keyDown(Key::F)) ++pressesSeen;
        if (engine().input().key(Key::Space)) ++heldSteps;
    }
    void onTriggerExit(Collider& c) override { events.push_back("exit " + c.gameObject()->name); }
};

// A trigger of radius 1 at the origin and a mover of radius 0.3 at x = 5, well outside the reach
// of 1.3. The Harness is the first member: it is built before the objects and destroyed last. The
// pointers do not own anything, and player must not be used once the object is destroyed.
struct Scene {
    test::Harness h;
    GameObject* zone;
    ContactLog* log;
    SphereCollider* trigger;
    GameObject* player;
    CharacterMover* mover;
    explicit Scene(double frameTime = 1.0 / 60) : h(frameTime) {
        zone = h.engine->create("Zone");
        trigger = zone->addComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 1;
        log = zone->addComponent<ContactLog>();
        player = h.engine->create("Player");
        player->localPosition = {5, 0, 0};
        mover = player->addComponent<CharacterMover>();
        mover->radius = 0.3f;
    }
    // Places the player at once, without a sweep; contacts follow at the next fixed step, so a run
    // is needed before looking at the log.
    void put(Vec3 p) { player->setPosition(p); }
};

TEST(Contacts, EnterStayEveryStepAndExit) {
    Scene s;
    s.h.run(0.1);
    EXPECT_TRUE(s.log->events.empty());
    s.put({0, 0, 0});
    s.h.run(0.2);  // ten fixed steps
    EXPECT_EQ(s.log->events, (std::vector<std::string>{"enter Player"}));
    // Ten steps of 0.02 s give ten stays, so the step that reports the enter reports a stay too.
    EXPECT_EQ(s.log->stays, 10);
    s.put({5, 0, 0});
    s.h.run(0.05);
    EXPECT_EQ(s.log->events, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST(Contacts, StaticCollidersNeverReport) {
    Scene s;
    GameObject* rock = s.h.engine->create("Rock");
    rock->addComponent<BoxCollider>();
    s.h.run(0.2);
    EXPECT_TRUE(s.log->events.empty()) << "trigger and a static box overlap but neither moves";
    // Nothing is moved here: marking the box as kinematic is enough for the overlap that was
    // already there to be reported as an enter.
    rock->getComponent<BoxCollider>()->kinematic = true;
    s.h.run(0.05);
    EXPECT_EQ(s.log->events, (std::vector<std::string>{"enter Rock"}));
}

struct SwitchCase {
    const char* name;
    bool hideObject;  // else switch the trigger off
};
// Cases print by name in test listings.
inline void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
class ContactSwitching : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ContactSwitching, OffDropsWithoutLeaveOnEntersAgain) {
    Scene s;
    s.put({0, 0, 0});
    s.h.run(0.1);
    ASSERT_EQ(s.log->events.size(), 1u);
    if (GetParam().hideObject)
        s.zone->setActive(false);
    else
        s.trigger->setEnabled(false);
    // Steps run while the trigger is off and the player still stands in it, which is when a leave
    // would be reported if switching off counted as one.
    s.h.run(0.1);
    EXPECT_EQ(s.log->events.size(), 1u) << "no leave when switched off";
    if (GetParam().hideObject)
        s.zone->setActive(true);
    else
        s.trigger->setEnabled(true);
    // The player has not moved since the first enter, so the second one comes purely from
    // switching on again.
    s.h.run(0.1);
    EXPECT_EQ(s.log->events, (std::vector<std::string>{"enter Player", "enter Player"}));
}
INSTANTIATE_TEST_SUITE_P(Ways, ContactSwitching,
                         ::testing::Values(SwitchCase{"switchOff", false}, SwitchCase{"hide", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Contacts, ResizeTakesEffectAtNextStep) {
    Scene s;
    s.put({1.5f, 0, 0});
    s.h.run(0.1);
    EXPECT_TRUE(s.log->events.empty());
    // At 1.5 the player is beyond 1 + 0.3 = 1.3; with radius 2 the reach is 2.3. No setter is
    // called, so the step has to read the radius afresh.
    s.trigger->radius = 2;
    s.h.run(0.04);
    EXPECT_EQ(s.log->events, (std::vector<std::string>{"enter Player"}));
}

TEST(Contacts, DestroyInsideHandlerIsSafe) {
    Scene s;
    s.log->destroyOtherOnEnter = true;
    // The Ref turns empty when its object is destroyed, whereas the raw pointer in Scene would be
    // left dangling.
    Ref<GameObject> player(s.player);
    s.put({0, 0, 0});
    s.h.run(0.1);
    EXPECT_FALSE(player);
    // No exit is logged for the destroyed object either.
    EXPECT_EQ(s.log->events, (std::vector<std::string>{"enter Player"}));
    EXPECT_EQ(s.log->stays, 0) << "no stay for an object destroyed by the enter handler";
}

TEST(Contacts, SwitchingOffInsideHandlerStopsFurtherCalls) {
    Scene s;
    s.log->switchSelfOffOnEnter = true;
    s.put({0, 0, 0});
    s.h.run(0.1);
    EXPECT_EQ(s.log->stays, 0);
    // Just the enter: a trigger that switches itself off gets neither a stay nor an exit.
    EXPECT_EQ(s.log->events.size(), 1u);
}

// Counts who is inside, by enter and exit.
class Occupancy : public Behaviour {
public:
    // With one walker this is 0 or 1. A doubled enter would show as 2 and a lost exit as a 1 that
    // stays, so comparing it at every step catches both.
    int inside = 0;
    void onTriggerEnter(Collider&) override { ++inside; }
    void onTriggerExit(Collider&) override { --inside; }
};

// A walk across a field of triggers of every shape and size (long thin walls, turned boxes,
// shapes sharing an edge with the walker's path): at every step each trigger reports the walker
// inside exactly when the two shapes overlap, as the pairwise test says.
TEST(Contacts, ReportedPairsMatchThePairwiseTestAcrossAField) {
    test::Harness h;
    struct Placed {
        Collider* shape;
        Occupancy* seen;
    };
    std::vector<Placed> field;
    // Turns the shape into a trigger with its own counter. The triggers overlap one another in
    // places, but none of them moves, so only the walker is counted.
    auto place = [&](Collider* c, Vec3 at, float yaw) {
        GameObject* o = c->gameObject();
        o->localPosition = at;
        o->localEulerAngles = {0, yaw, 0};
        c->isTrigger = true;
        field.push_back({c, o->addComponent<Occupancy>()});
    };
    for (int i = 0; i < 12; ++i) {
        const float x = -30 + 5.5f * i;
        auto* box = h.engine->create("Box" + std::to_string(i))->addComponent<BoxCollider>();
        // i % 4 and i % 3 together repeat only after 12, so no two boxes have the same size. For i
        // = 5 the box is 1.7 wide and 1.1 deep, at x = -2.5 and z = 1, turned by 85 degrees.
        box->size = {1 + 0.7f * (i % 4), 2, 0.5f + 0.3f * (i % 3)};
        place(box, {x, 0, (i % 3) - 1.0f}, 17.0f * i);
        auto* ball = h.engine->create("Ball" + std::to_string(i))->addComponent<SphereCollider>();
        ball->radius = 0.4f + 0.2f * (i % 5);
        place(ball, {x + 2.5f, 0, (i % 2) ? 0.9f : -0.9f}, 0);
    }
    auto* wall = h.engine->create("LongWall")->addComponent<BoxCollider>();
    wall->size = {80, 2, 0.4f};
    // Turned by 3 degrees, each end of the 80 long wall drifts 40 * sin 3° = 2.1 from the centre
    // line, so it runs from about z = -0.5 to 3.7 and crosses the walks at z = 0 and z = 1 at a
    // shallow angle.
    place(wall, {0, 0, 1.6f}, 3);
    auto* post = h.engine->create("Post")->addComponent<BoxCollider>();
    post->size = {0.4f, 2, 60};
    // Reaches from z = -30 to 30, so all three walks pass through it.
    place(post, {7, 0, 0}, 0);
    // Exactly touching the walker's path at z = -2.3 (radius 0.3 at z = -2).
    auto* edge = h.engine->create("Edge")->addComponent<BoxCollider>();
    edge->size = {20, 2, 0.6f};
    // Its near side lies at -2.6 + 0.3 = -2.3. Whether a mere touch counts as inside is not laid
    // down here; the steps and the pairwise test must only agree on it.
    place(edge, {0, 0, -2.6f}, 0);

    GameObject* walker = h.engine->create("Walker");
    auto* mover = walker->addComponent<CharacterMover>();
    mover->radius = 0.3f;
    int checked = 0, insideSeen = 0;
    for (float z : {0.0f, 1.0f, -2.0f}) {
        // About 200 places per walk and 27 shapes give some 16,000 comparisons. Between walks the
        // walker jumps from one end of the field to the other, and whatever it left must be
        // counted out there too.
        for (float x = -34; x <= 40; x += 0.37f) {
            walker->setPosition({x, 0, z});
            h.run(0.02);  // one fixed step
            for (const Placed& p : field) {
                // Asked after the step, at the position the step has just used, so both answers
                // are about the same placement.
                const int expected = mover->overlaps(*p.shape) ? 1 : 0;
                ASSERT_EQ(p.seen->inside, expected)
                    << p.shape->gameObject()->name << " with the walker at " << x << ", " << z;
                insideSeen += expected;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
    // Without this the test would also pass if nothing ever overlapped and every counter stayed at
    // 0.
    EXPECT_GT(insideSeen, 50) << "the walk passes through many of them";
}

// Hidden-in-the-hierarchy follows hiding, showing and moving objects between parents.
TEST(Hierarchy, ActiveInHierarchyFollowsParentsShownAndHidden) {
    test::Harness h;
    GameObject* a = h.engine->create("A");
    GameObject* b = h.engine->create("B", a);
    GameObject* c = h.engine->create("C", b);
    GameObject* other = h.engine->create("Other");
    EXPECT_TRUE(c->activeInHierarchy());
    a->setActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    c->setParent(other);
    EXPECT_TRUE(c->activeInHierarchy()) << "moved out from under the hidden object";
    other->setActive(false);
    // Moved while both the old and the new branch are hidden; showing A afterwards must reach C
    // under its new parent.
    c->setParent(b);
    a->setActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    b->setActive(false);
    // Hiding and showing A passes over B, whose own flag is off. Showing a parent must not show
    // what was hidden further down.
    a->setActive(false);
    a->setActive(true);
    EXPECT_FALSE(c->activeInHierarchy()) << "its own parent is still hidden";
    b->setActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    // A copy of a hidden object is hidden, and its children with it.
    GameObject* copy = h.engine->clone(*b, other);
    // B itself is shown at this point; the copy is hidden because Other, its new parent, has been
    // off since before C moved back.
    EXPECT_FALSE(copy->activeInHierarchy());
    other->setActive(true);
    EXPECT_TRUE(copy->activeInHierarchy());
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_TRUE(copy->children()[0]->activeInHierarchy());
    b->setActive(false);
    // This copy has no parent given, so it is hidden by the flag it took from B. Its child's own
    // flag is still on and the child is hidden only through it.
    GameObject* hiddenCopy = h.engine->clone(*b);
    EXPECT_FALSE(hiddenCopy->activeInHierarchy());
    EXPECT_FALSE(hiddenCopy->children()[0]->activeInHierarchy());
}

// However many fixed steps a frame holds, a press reads as pressed in exactly one.
class PressInFixedSteps : public ::testing::TestWithParam<double> {};
TEST_P(PressInFixedSteps, FiresOncePerPress) {
    Scene s(GetParam());
    // Inside the trigger from the start, so the stay handler runs in every fixed step and can look
    // at the keys.
    s.put({0, 0, 0});
    s.h.input.press(0.1, Key::F);
    s.h.input.press(0.6, Key::F);
    s.h.input.hold(1.0, Key::Space, 0.5);
    s.h.run(2.0);
    EXPECT_EQ(s.log->pressesSeen, 2);
    // Held in every step while held: 0.5 s = 25 steps, give or take the frame edges.
    EXPECT_NEAR(s.log->heldSteps, 25, GetParam() / 0.02 + 1);
}
// At 1/120 s some frames hold no fixed step, and a press must not be lost in them; at 0.25 s a
// frame holds 12 or 13, and the press must not repeat in each. The allowance for held steps grows
// with the frame: 0.25 / 0.02 + 1 = 13.5, but under 2 at 1/60.
INSTANTIATE_TEST_SUITE_P(FrameTimes, PressInFixedSteps, ::testing::Values(1.0 / 120, 1.0 / 60, 1.0 / 30, 0.25));

TEST(CharacterMover, SlidesAlongWallsAndReportsVelocity) {
    test::Harness h;
    GameObject* wall = h.engine->create("Wall");
    auto* box = wall->addComponent<BoxCollider>();
    box->size = {40, 2, 1};
    wall->localPosition = {0, 0, 2};
    GameObject* p = h.engine->create("Player");
    auto* m = p->addComponent<CharacterMover>();
    m->radius = 0.5f;
    // Gives the clock a frame first, since the loop scales its move by the last frame's time.
    h.frames(1);
    // Push diagonally into the wall: z stops at the wall, x keeps going.
    for (int i = 0; i < 120; ++i) {
        m->move(Vec3{1, 0, 1}.normalized() * 5 * h.engine->time().deltaTime());
        h.frames(1);
    }
    // The wall's near face is at 2 - 0.5 = 1.5 and the mover's radius is 0.5, so its centre may
    // come to z = 1, with 0.01 to spare. Along x it covers 5 * 0.707 * 2 s = 7.1 when nothing
    // slows it.
    EXPECT_LE(p->position().z, 2 - 0.5f - 0.5f + 0.01f);
    EXPECT_GT(p->position().x, 5);
    EXPECT_EQ(p->position().y, 0);
    // Velocity is displacement over frame time; zero when frozen.
    m->move({0.1f, 0, 0});
    // 0.1 in a frame of 1/60 s is 6 per second.
    EXPECT_NEAR(m->velocity().x, 0.1f * 60, 1e-2);
    h.engine->time().setTimeScale(0);
    h.frames(1);
    // With the time scale at 0 the frame time is 0 as well, and dividing 0 by 0 would give nan;
    // the velocity must be exactly zero instead.
    m->move({0, 0, 0});
    EXPECT_EQ(m->velocity(), Vec3{});
}

TEST(CharacterMover, FastFrameDoesNotTunnel) {
    test::Harness h;
    GameObject* wall = h.engine->create("Wall");
    wall->addComponent<BoxCollider>()->size = {10, 2, 0.2f};
    wall->localPosition = {0, 0, 3};
    auto* m = h.engine->create("Player")->addComponent<CharacterMover>();
    m->radius = 0.4f;
    // One move of 6.67 against a wall only 0.2 thick, centred at z = 3. Checking just the end
    // position would find free space beyond it, so the way there has to be tested.
    m->move({0, 0, 20 / 3.0f});  // top speed over a capped frame
    EXPECT_LT(m->gameObject()->position().z, 3);
}

TEST(Input, GamepadUnplugMidPressReleasesAndTapsCount) {
    test::Harness h;
    h.input.gamepad(0.0, true);
    h.input.holdPad(0.1, PadButton::East, 5);
    // Pulled out while the button is still due to be held until 5.1 s, so no release step comes
    // before the gamepad is gone.
    h.input.gamepad(0.5, false);
    h.run(0.2);
    ASSERT_NE(h.engine->input().gamepad(), nullptr);
    EXPECT_TRUE(h.engine->input().gamepad()->held(PadButton::East));
    h.run(0.4);
    EXPECT_EQ(h.engine->input().gamepad(), nullptr);
    // Reconnect: nothing held.
    h.input.gamepad(h.now(), true);
    h.run(0.05);
    ASSERT_NE(h.engine->input().gamepad(), nullptr);
    // The planned hold has seconds left to run, yet the new connection must not inherit it.
    EXPECT_FALSE(h.engine->input().gamepad()->held(PadButton::East));

    // A key down and up within one frame still reads pressed that frame.
    InputState& in = h.engine->input();
    // Both changes arrive before the next frame. The press is read in the first frame and the
    // release put off to the second; applying them at once would lose the tap.
    in.setKey(Key::R, true);
    in.setKey(Key::R, false);
    h.frames(1);
    EXPECT_TRUE(in.keyDown(Key::R));
    h.frames(1);
    EXPECT_TRUE(in.keyUp(Key::R));
    EXPECT_FALSE(in.key(Key::R));
}

TEST(Input, VirtualButtonsFollowTheirKeysAndAxesAreRaw) {
    test::Harness h;
    h.input.press(0.05, Key::Escape);
    h.input.hold(0.05, Key::A, 1);
    // Ends just as the two steps fall due, because buttonDown() is true only in the frame of the
    // press. The axis is already at the full -1 in that frame, with no ramp towards it.
    h.run(0.05);
    EXPECT_TRUE(h.engine->input().buttonDown(VirtualButton::Start));
    EXPECT_EQ(h.engine->input().axisRaw(Axis::Horizontal), -1.0f);
    EXPECT_EQ(h.engine->input().axisRaw(Axis::Vertical), 0.0f);
}

}  // namespace
}  // namespace dusk

namespace dusk {
namespace {

TEST(Input, StickStepConnectsAGamepadWhenNoneIs) {
    test::Harness h;
    h.input.stick(0.1, 0, {0.5f, 0}, 1.0);
    h.run(0.05);
    // Planning the step is not enough to connect anything: the gamepad appears when the step falls
    // due at 0.1 s.
    EXPECT_EQ(h.engine->input().gamepad(), nullptr);
    h.run(0.1);
    ASSERT_NE(h.engine->input().gamepad(), nullptr);
    EXPECT_FLOAT_EQ(h.engine->input().gamepad()->leftStick().x, 0.5f);
}

TEST(Input, PadButtonStepConnectsAGamepadWhenNoneIs) {
    test::Harness h;
    h.input.holdPad(0.1, PadButton::South, 0.5);
    // Looks 0.1 s into the 0.5 s hold. The button must be held on the very gamepad that the step
    // itself connected.
    h.run(0.2);
    ASSERT_NE(h.engine->input().gamepad(), nullptr);
    EXPECT_TRUE(h.engine->input().gamepad()->held(PadButton::South));
}

}  // namespace
}  // namespace dusk
