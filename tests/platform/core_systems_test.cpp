// The frame loop knows only systems: each phase runs in frame order, physics
// reports contacts after every system's fixed work, and the lookups game code
// uses (input, physics, scenes) reach the systems their facilities registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/SceneList.h"
#include "support/Harness.h"

namespace dusk {
namespace {

struct PhaseRecorder : System {
    bool on = false;
    std::vector<std::string> phases;
    void note(const char* p) {
        if (on) phases.emplace_back(p);
    }
    void frameStart(Engine&) override { note("frameStart"); }
    void beginFixedStep(Engine&) override { note("beginFixedStep"); }
    void fixedStep(Engine&) override { note("fixedStep"); }
    void endFixedStep(Engine&) override { note("endFixedStep"); }
    void fixedStepsDone(Engine&) override { note("fixedStepsDone"); }
    void afterUpdate(Engine&) override { note("afterUpdate"); }
    void animate(Engine&) override { note("animate"); }
    void late(Engine&) override { note("late"); }
    void frameEnd(Engine&) override { note("frameEnd"); }
};
const SystemRegistrar<PhaseRecorder> kPhaseRecorder("test-phase-recorder", 500);

// Fixed work registered after physics: puts a mover into a trigger at a chosen step.
struct LateMover : System {
    CharacterMover* mover = nullptr;
    int steps = 0, moveAtStep = -1;
    void fixedStep(Engine&) override {
        ++steps;
        if (mover && steps == moveAtStep) mover->gameObject()->setPosition({0, 0, 0});
    }
};
const SystemRegistrar<LateMover> kLateMover("test-late-mover", 5000);

class EnterStep : public Behaviour {
public:
    int enteredAtStep = -1;
    void onTriggerEnter(Collider&) override { enteredAtStep = engine().system<LateMover>()->steps; }
};

TEST(Systems, EveryPhaseRunsInFrameOrder) {
    test::Harness h(0.04);  // two fixed steps a frame
    auto* rec = h.engine->system<PhaseRecorder>();
    ASSERT_NE(rec, nullptr);
    rec->on = true;
    h.frames(1);
    EXPECT_EQ(rec->phases, (std::vector<std::string>{"frameStart", "beginFixedStep", "fixedStep", "endFixedStep",
                                                     "beginFixedStep", "fixedStep", "endFixedStep", "fixedStepsDone",
                                                     "afterUpdate", "animate", "late", "frameEnd"}));
    rec->phases.clear();
    h.engine->time().setTimeScale(0);
    h.frames(1);
    EXPECT_EQ(rec->phases,
              (std::vector<std::string>{"frameStart", "fixedStepsDone", "afterUpdate", "animate", "late", "frameEnd"}))
        << "a frozen game runs no fixed step";
}

TEST(Systems, ContactsComeAfterEverySystemsFixedWork) {
    test::Harness h(0.02);
    GameObject* zone = h.engine->create("Zone");
    auto* trigger = zone->addComponent<SphereCollider>();
    trigger->isTrigger = true;
    auto* log = zone->addComponent<EnterStep>();
    GameObject* player = h.engine->create("Player");
    player->localPosition = {5, 0, 0};
    auto* mover = h.engine->system<LateMover>();
    mover->mover = player->addComponent<CharacterMover>();
    mover->moveAtStep = 3;
    h.frames(5);
    EXPECT_EQ(log->enteredAtStep, 3) << "the move made in a step's fixed work is a contact in that same step";
}

TEST(Systems, GameLookupsReachTheRegisteredSystems) {
    test::Harness h;
    EXPECT_EQ(&h.engine->physics(), h.engine->system<Physics>());
    EXPECT_EQ(&h.engine->scenes(), h.engine->system<SceneList>());
    ASSERT_NE(h.engine->system<InputSystem>(), nullptr);
    EXPECT_EQ(&h.engine->input(), &h.engine->system<InputSystem>()->state);
    // The harness's scripted input is a source of that system: a press reaches the state.
    h.input.press(h.now() + 0.01, Key::F);
    bool seen = false;
    for (int i = 0; i < 5 && !seen; ++i) {
        h.frames(1);
        seen = h.engine->input().keyDown(Key::F);
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace dusk
