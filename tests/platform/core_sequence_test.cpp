// Timed sequences, delayed calls and the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/Harness.h"

namespace dusk {
namespace {

// Drives an engine through the harness at chosen frame times and checks when work that waits on
// the game clock gets its turn. The sequences log the clock, the frame number or a tag as they
// resume, and the tests compare those logs with values worked out from the frame step. Further
// tests count callbacks through small behaviours and a system, then cover object lifetime, cloning
// and references that outlive their target. Sequences advance only as the harness runs frames, so
// a test starts its work first, runs, and then reads the logs.
class Waiter : public Behaviour {
public:
    std::vector<double> resumedAt;  // game clock at each resume
    std::vector<long> resumedFrame;
    double waitSeconds = 0.5;
    int steps = 1;

    Sequence waitTwice() {
        // The number of waits is steps, not two: with the default of 1 the sequence resumes once
        // and ends.
        for (int i = 0; i < steps; ++i) {
            co_await wait(waitSeconds);
            resumedAt.push_back(engine().time().time());
            resumedFrame.push_back(engine().time().frameCount());
        }
    }
    Sequence frameByFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            resumedFrame.push_back(engine().time().frameCount());
        }
    }
    Sequence stopsItself() {
        co_await wait(0.1);
        // Stopping from inside does not cut the body short here. The line below still runs, and
        // the sequence ends when it reaches the next wait.
        stopAllSequences();
        resumedAt.push_back(engine().time().time());
        co_await wait(0.1);
        resumedAt.push_back(-1);  // never reached
    }
    // The vector is held by pointer across the wait, so it must outlive the sequence.
    Sequence tagged(std::vector<int>* order, int tag, double seconds) {
        co_await wait(seconds);
        order->push_back(tag);
    }
};

struct TimingCase {
    double frameTime;
    float scale;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingCase. Without it a failing case would be printed as raw bytes.
inline void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << "frame " << c.frameTime << " s, scale " << c.scale;
}

class SequenceTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SequenceTiming, ResumesOnFirstFrameAtOrAfterDueTime) {
    const auto [frameTime, scale] = GetParam();
    test::Harness h(frameTime);
    auto* b = h.engine->create("W")->addComponent<Waiter>();
    b->steps = 2;
    h.engine->time().setTimeScale(scale);
    b->startSequence(b->waitTwice());
    // Long enough for the slowest moving case: at scale 0.5 the game clock covers 2 s, and both
    // waits are over soon after 1 s.
    h.run(4.0);
    // A zero scale has to leave here, since step would be 0 and the frame calculation below
    // divides by it.
    if (scale == 0) {
        EXPECT_TRUE(b->resumedAt.empty()) << "nothing scaled moves at time scale 0";
        EXPECT_EQ(b->runningSequences(), 1u);
        return;
    }
    ASSERT_EQ(b->resumedAt.size(), 2u);
    // Game time per frame, with the engine's cap applied before the scale. At 0.25 s and scale 0.5
    // it is 0.125, so the first resume is due on frame 4; at 1/60 s and scale 1 it is frame 30.
    // The small epsilon below stops rounding error from turning an exact 30 into 31.
    const double step = std::min(frameTime, 1.0 / 3.0) * scale;
    // First resume: the first frame whose clock reached 0.5.
    const long firstFrame = static_cast<long>(std::ceil(0.5 / step - 1e-9));
    EXPECT_EQ(b->resumedFrame[0], firstFrame);
    EXPECT_GE(b->resumedAt[0], 0.5 - 1e-9);
    // One step earlier the clock was still short of the due time, so no earlier frame could have
    // resumed it.
    EXPECT_LT(b->resumedAt[0] - step, 0.5 - 1e-9);
    // The second wait counts from the first resume.
    EXPECT_GE(b->resumedAt[1], b->resumedAt[0] + 0.5 - 1e-9);
    // Measured from the actual resume rather than the ideal 0.5, so lateness in the first wait
    // carries into the second.
    EXPECT_LT(b->resumedAt[1] - step, b->resumedAt[0] + 0.5 - 1e-9);
    EXPECT_EQ(b->runningSequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameTimesAndScales, SequenceTiming,
                         ::testing::Values(TimingCase{1.0 / 60, 1}, TimingCase{1.0 / 60, 0.5f}, TimingCase{1.0 / 60, 0},
                                           TimingCase{1.0 / 30, 1}, TimingCase{1.0 / 30, 0.5f}, TimingCase{1.0 / 30, 0},
                                           TimingCase{0.25, 1}, TimingCase{0.25, 0.5f}, TimingCase{0.25, 0}));

TEST(Sequence, NextFrameResumesOncePerFrame) {
    test::Harness h;
    auto* b = h.engine->create("W")->addComponent<Waiter>();
    // Running a frame first makes the test count from a frame already under way, not from a fresh
    // engine.
    h.frames(1);
    const long startFrame = h.engine->time().frameCount();
    b->startSequence(b->frameByFrame(3));
    // Two frames more than the sequence needs, so an extra resume would show up in the list.
    h.frames(5);
    EXPECT_EQ(b->resumedFrame, (std::vector<long>{startFrame + 1, startFrame + 2, startFrame + 3}));
}

TEST(Sequence, DueTogetherResumeInDueOrderThenFirstInFirstOut) {
    test::Harness h(0.25);
    auto* b = h.engine->create("W")->addComponent<Waiter>();
    std::vector<int> order;
    b->startSequence(b->tagged(&order, 1, 0.2));
    b->startSequence(b->tagged(&order, 2, 0.1));
    b->startSequence(b->tagged(&order, 3, 0.2));
    b->startSequence(b->tagged(&order, 4, 0.05));
    h.frames(1);  // one 0.25 s frame: all four are due
    // Tag 4 is due at 0.05 and tag 2 at 0.1. Tags 1 and 3 tie at 0.2 and keep the order they were
    // started in.
    EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3}));
}

TEST(Sequence, StopAllFromInsideEndsAtNextWait) {
    test::Harness h;
    auto* b = h.engine->create("W")->addComponent<Waiter>();
    b->startSequence(b->stopsItself());
    h.run(1);
    // The one entry comes from the line after the stop. Reaching the second wait's end would have
    // added another.
    ASSERT_EQ(b->resumedAt.size(), 1u);
    EXPECT_EQ(b->runningSequences(), 0u);
}

TEST(Sequence, EndsWithItsBehaviourAndSurvivesHiding) {
    test::Harness h;
    GameObject* o = h.engine->create("W");
    auto* b = o->addComponent<Waiter>();
    b->startSequence(b->waitTwice());
    o->setActive(false);
    h.run(1);
    EXPECT_EQ(b->resumedAt.size(), 1u) << "hiding does not stop a running sequence";

    auto* b2 = h.engine->create("W2")->addComponent<Waiter>();
    b2->startSequence(b2->waitTwice());
    Ref<Waiter> ref(b2);
    h.engine->destroy(b2->gameObject());
    // Checked before any frame runs: a destroy made outside a step takes effect at once, unlike
    // one made inside an update.
    EXPECT_FALSE(ref) << "a reference to a destroyed behaviour reads as empty";
    h.run(1);  // its sequence is gone with it: nothing touches freed memory
}

TEST(DelayedCall, FiresOnceAfterDelayAndCancels) {
    test::Harness h(0.1);
    auto* b = h.engine->create("W")->addComponent<Waiter>();
    int fired = 0, cancelled = 0;
    double firedAt = -1;
    b->invoke(0.3f, [&] {
        ++fired;
        firedAt = h.engine->time().time();
    });
    InvokeHandle c = b->invoke(0.3f, [&] { ++cancelled; });
    EXPECT_TRUE(c.pending());
    c.cancel();
    // Cancelling clears the pending state immediately, without waiting for a frame.
    EXPECT_FALSE(c.pending());
    h.run(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    // The third 0.1 s frame. One frame early or late would read 0.2 or 0.4, far outside the
    // tolerance.
    EXPECT_NEAR(firedAt, 0.3, 1e-6);
}

TEST(DelayedCall, DestroyedOwnerCancelsIt) {
    test::Harness h;
    auto* b = h.engine->create("W")->addComponent<Waiter>();
    int fired = 0;
    b->invoke(0.2f, [&] { ++fired; });
    h.engine->destroy(b->gameObject());
    h.run(1);
    EXPECT_EQ(fired, 0);
}

TEST(Clock, OneFrameIsCappedAtAThirdOfASecond) {
    test::Harness h;
    h.engine->frame(2.0);
    EXPECT_NEAR(h.engine->time().deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(h.engine->time().time(), 1.0 / 3.0, 1e-6);
    h.engine->time().setTimeScale(0.5f);
    h.engine->frame(1.0);
    // The cap comes before the scale: 1.0 is cut to 1/3 and then halved to 1/6. Scaling first
    // would give 0.5, cut to 1/3.
    EXPECT_NEAR(h.engine->time().deltaTime(), 1.0 / 6.0, 1e-6);
    h.engine->time().setTimeScale(0);
    h.engine->frame(0.1);
    EXPECT_EQ(h.engine->time().deltaTime(), 0.0f);
    // Neither the cap nor the scale touches real time: 2.0 + 1.0 + 0.1 = 3.1.
    EXPECT_NEAR(h.engine->time().realtime(), 3.1, 1e-9) << "unscaled time keeps counting";
}

class StepCounter : public Behaviour {
public:
    int fixedSteps = 0, updates = 0, starts = 0, awakes = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void update() override { ++updates; }
};

struct FixedCountSystem : System {
    int steps = 0;
    void fixedStep(Engine&) override { ++steps; }
};
// A namespace-scope object, so the system is registered before the tests run and an engine can
// hand it out by type.
const SystemRegistrar<FixedCountSystem> kFixedCounter("test-fixed-counter", 1000);

TEST(Clock, FixedStepsFollowScaledTime) {
    test::Harness h(0.25);
    h.frames(4);  // 1 s of game time = 50 steps
    EXPECT_EQ(h.engine->system<FixedCountSystem>()->steps, 50);
    h.engine->time().setTimeScale(0);
    h.frames(4);
    EXPECT_EQ(h.engine->system<FixedCountSystem>()->steps, 50);
}

TEST(Lifecycle, AwakeAtCreationStartOnceDisabledGetsNothing) {
    test::Harness h;
    GameObject* o = h.engine->create("A");
    auto* b = o->addComponent<StepCounter>();
    EXPECT_EQ(b->awakes, 1);
    EXPECT_EQ(b->starts, 0);
    h.frames(3);
    EXPECT_EQ(b->starts, 1);
    // Start and the first update share a frame, so three frames give three updates.
    EXPECT_EQ(b->updates, 3);
    b->setEnabled(false);
    h.frames(2);
    EXPECT_EQ(b->updates, 3);
    // Enabled again but on a hidden object: either switch alone is enough to hold back updates.
    b->setEnabled(true);
    o->setActive(false);
    h.frames(2);
    EXPECT_EQ(b->updates, 3) << "a behaviour on a hidden object gets no calls";

    // Created disabled: awake waits until it is enabled; start before its first frame.
    GameObject* p = h.engine->create("B");
    p->setActive(false);
    auto* c = p->addComponent<StepCounter>();
    EXPECT_EQ(c->awakes, 0);
    p->setActive(true);
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->starts, 0);
    h.frames(1);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 1);
}

class Spawner : public Behaviour {
public:
    Ref<GameObject> spawned;
    Ref<GameObject> victim;
    bool victimValidAfterDestroy = false;
    void update() override {
        // The reference doubles as the guard: once it is set, later updates create nothing more.
        if (!spawned) spawned = engine().create("Spawned");
        if (auto* v = victim.get()) {
            engine().destroy(v);
            // Read straight after the destroy, while the step is still running; the test compares
            // it with the reference's state after the frame.
            victimValidAfterDestroy = static_cast<bool>(victim);
        }
    }
};

TEST(Lifecycle, DestructionDuringAStepTakesEffectAtItsEnd) {
    test::Harness h;
    auto* s = h.engine->create("S")->addComponent<Spawner>();
    GameObject* v = h.engine->create("Victim");
    h.engine->create("Child", v);
    s->victim = v;
    h.frames(1);
    EXPECT_TRUE(s->victimValidAfterDestroy) << "still valid inside the step that destroyed it";
    EXPECT_FALSE(s->victim);
    EXPECT_EQ(h.engine->find("Victim"), nullptr);
    EXPECT_NE(h.engine->find("Spawned"), nullptr);
}

TEST(Lifecycle, DestroyAfterDelay) {
    test::Harness h(0.1);
    Ref<GameObject> o(h.engine->create("Temp"));
    h.engine->destroy(o.get(), 0.5f);
    h.run(0.4);  // four frames: the clock reads 0.4
    EXPECT_TRUE(o);
    h.run(0.1);  // the fifth frame reaches 0.5
    EXPECT_FALSE(o);
}

TEST(Objects, TransformsTagsPathsAndClones) {
    test::Harness h;
    GameObject* root = h.engine->create("Farm");
    GameObject* plot = h.engine->create("Plot1_3", root);
    root->localPosition = {10, 0, 5};
    root->localScale = {2, 2, 2};
    plot->localPosition = {1, 0, 0};
    plot->tag = "Plot";
    // The parent's scale applies before its position: 10 + 1 * 2 = 12.
    EXPECT_EQ(plot->position(), (Vec3{12, 0, 5}));
    plot->setPosition({14, 0, 5});
    // Setting a world position solves back for the local one: (14 - 10) / 2 = 2.
    EXPECT_NEAR(plot->localPosition.x, 2, 1e-5);
    EXPECT_EQ(plot->path(), "Farm/Plot1_3");
    EXPECT_EQ(h.engine->find("Farm/Plot1_3"), plot);
    EXPECT_EQ(h.engine->findWithTag("Plot"), plot);
    root->setActive(false);
    EXPECT_FALSE(plot->activeInHierarchy()) << "hiding hides the children";
    EXPECT_EQ(h.engine->findWithTag("Plot"), nullptr);
    root->setActive(true);

    GameObject* copy = h.engine->clone(*root);
    ASSERT_NE(copy, root);
    GameObject* copiedPlot = copy->findChild("Plot1_3");
    ASSERT_NE(copiedPlot, nullptr);
    EXPECT_NE(copiedPlot, plot);
    EXPECT_EQ(copiedPlot->tag, "Plot");
    // The copied root keeps its local position and scale, so the child ends up at the same world
    // position.
    EXPECT_EQ(copiedPlot->position(), plot->position());
}

}  // namespace
}  // namespace dusk

namespace dusk {
namespace {

// Holds one reference into the cloned tree and one out of it, because cloning has to treat the two
// differently.
class Linked : public Behaviour {
public:
    int seeds = 0;
    Ref<GameObject> inside;   // points into its own tree
    Ref<GameObject> outside;  // points elsewhere
    std::vector<float> steps;
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("seeds", seeds);
        v("inside", inside);
        v("outside", outside);
        v("steps", steps);
    }
};
const TypeRegistrar<Linked> kLinkedReg("testLinked");

TEST(Objects, CloneCopiesFieldsAndMapsReferencesIntoTheCopy) {
    test::Harness h;
    GameObject* world = h.engine->create("World");
    GameObject* tmpl = h.engine->create("Crow");
    GameObject* beak = h.engine->create("Beak", tmpl);
    auto* l = tmpl->addComponent<Linked>();
    l->seeds = 5;
    l->inside = beak;
    l->outside = world;
    l->steps = {0.5f, 1.5f};
    l->setEnabled(false);
    GameObject* copy = h.engine->clone(*tmpl);
    auto* c = copy->getComponent<Linked>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seeds, 5);
    // The inner reference follows the copy to its own Beak, while the outer one below still names
    // the original World.
    EXPECT_EQ(c->inside.get(), copy->findChild("Beak"));
    EXPECT_NE(c->inside.get(), beak);
    EXPECT_EQ(c->outside.get(), world);
    EXPECT_EQ(c->steps, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_FALSE(c->enabled());
}

}  // namespace
}  // namespace dusk

namespace dusk {
namespace {

class Holder : public Behaviour {
public:
    int value = 0;
};

TEST(Refs, EmptyReferenceUseIsANoOpThatNeverCrashes) {
    test::Harness h;
    GameObject* o = h.engine->create("Target");
    Ref<Holder> ref(o->addComponent<Holder>());
    h.engine->destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    ref->value = ref->value + 1;  // two uses in one expression: both land on the same stand-in
    ref->setEnabled(false);
    size_t said = 0;
    for (auto& line : LogSink::lines()) said += line.find("empty reference") != std::string::npos;
    // The read, the write and the setEnabled call above all go through the empty reference, yet
    // together they log one line.
    EXPECT_EQ(said, 1u) << "one line, not one per use";
    Ref<GameObject> gone;
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace dusk
