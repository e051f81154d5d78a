/*
 * Tests the animation state machine by giving an Animator a controller parsed from JSON, running
 * harness frames and reading back state, time and parameters. Many tests share kController, whose
 * states are small enough to time by hand, and a StepCounter on the same object that counts the
 * operations called by animation events. Setting a parameter or trigger takes effect in the next
 * frame, when the transitions are tested. Later tests load the game's own controller files and
 * check that bad data is refused with a message that names its place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/Harness.h"

namespace dusk {
namespace {
using test::Harness;

// A behaviour that counts the calls its public operations receive.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    int speaks = 0;
    // Animation events find their target by name: the "call" of an event is matched with the
    // operations announced here, so these names have to stay equal to those in the controllers.
    // The base call keeps what Behaviour itself reflects.
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("steps", steps);
        v.operation("stepSound", [this] { ++steps; });
        v.operation("speakSound", [this] { ++speaks; });
    }
};

// With errorOut the caller expects a possible failure and gets the message; without it a parse
// error is recorded as a test failure with that text. In both cases the result is null after a
// failure.
std::unique_ptr<AnimatorController> parse(const std::string& json, std::string* errorOut = nullptr) {
    std::string error;
    auto c = AnimatorController::fromJson(json, "test", "test.json", error);
    if (errorOut) *errorOut = error;
    EXPECT_TRUE(c || errorOut) << error;
    return c;
}

// idle <-> walk on "isRun"; "dead" from any state; "jump" plays once and returns after its end.
const char* kController = R"({
  "parameters": [
    {"name": "isRun", "type": "flag"},
    {"name": "pace", "type": "number", "default": 1},
    {"name": "count", "type": "integer", "default": 2},
    {"name": "jump", "type": "trigger"},
    {"name": "dead", "type": "trigger"},
    {"name": "armed", "type": "flag"}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "idle", "frames": ["i0", "i1"], "frameRate": 2},
    {"name": "walk", "frames": ["w0", "w1", "w2", "w3"], "frameRate": 10, "speedParameter": "pace",
     "events": [{"frame": 1, "call": "stepSound"}, {"frame": 3, "call": "stepSound"}]},
    {"name": "jump", "frames": ["j0", "j1"], "frameRate": 10, "loop": false},
    {"name": "dead", "frames": ["d0"], "frameRate": 10, "loop": false},
    {"name": "fast", "frames": ["f0"]},
    {"name": "many", "frames": ["m0"]}
  ],
  "transitions": [
    {"from": "*", "to": "dead", "conditions": [{"parameter": "dead"}, {"parameter": "armed", "is": true}]},
    {"from": "idle", "to": "walk", "conditions": [{"parameter": "isRun", "is": true}]},
    {"from": "walk", "to": "idle", "conditions": [{"parameter": "isRun", "is": false}]},
    {"from": "idle", "to": "jump", "conditions": [{"parameter": "jump"}]},
    {"from": "jump", "to": "idle", "exitTime": 1},
    {"from": "idle", "to": "fast", "conditions": [{"parameter": "pace", "greater": 2}]},
    {"from": "fast", "to": "idle", "conditions": [{"parameter": "pace", "less": 0.5}]},
    {"from": "idle", "to": "many", "conditions": [{"parameter": "count", "equals": 5}]}
  ]
})";

// Members are built in the order written, and that order matters: the object comes from the
// harness, and both components from the object. The counter sits beside the animator so that the
// animator's events reach it.
struct AnimFixture : ::testing::Test {
    Harness h;
    std::unique_ptr<AnimatorController> controller = parse(kController);
    GameObject* object = h.engine->create("Hero");
    Animator* anim = object->addComponent<Animator>();
    StepCounter* counter = object->addComponent<StepCounter>();
    AnimFixture() { anim->controller = controller.get(); }
};

// Read before any frame has run, so setting the controller is enough to have a state and parameter
// values. "isRun" has no default in the data and starts as false.
TEST_F(AnimFixture, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_FALSE(anim->getBool("isRun"));
    EXPECT_FLOAT_EQ(anim->getFloat("pace"), 1);
    EXPECT_EQ(anim->getInteger("count"), 2);
    EXPECT_FALSE(anim->getTrigger("jump"));
}

// Setting a trigger stores a flag rather than a count, so two calls lead to one jump, and taking
// the transition clears it. The last half second in idle would show a leftover as a second jump.
TEST_F(AnimFixture, TriggerIsConsumedByOneTransitionOnly) {
    anim->setTrigger("jump");
    anim->setTrigger("jump");  // setting twice is still one trigger
    h.frames(1);
    EXPECT_EQ(anim->currentState(), "jump");
    EXPECT_FALSE(anim->getTrigger("jump"));
    h.run(0.5);  // the jump ends after 0.2 s and goes back to idle
    EXPECT_EQ(anim->currentState(), "idle");
    h.run(0.5);
    EXPECT_EQ(anim->currentState(), "idle") << "a consumed trigger must not fire a second jump";
}

TEST_F(AnimFixture, TriggerStaysSetUntilATransitionUsesIt) {
    anim->setTrigger("dead");  // needs "armed" too
    h.run(1);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_TRUE(anim->getTrigger("dead"));
    anim->setBool("armed", true);
    h.frames(1);
    EXPECT_EQ(anim->currentState(), "dead");
    EXPECT_FALSE(anim->getTrigger("dead"));
}

TEST_F(AnimFixture, ResetTriggerCancelsIt) {
    anim->setTrigger("jump");
    anim->resetTrigger("jump");
    h.run(0.5);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_FALSE(anim->getTrigger("jump"));
}

// "dead" is reached from "*", which also covers "dead" itself. If that transition could lead to
// its own state, the trigger would restart it and stateTime would fall back below t.
TEST_F(AnimFixture, AnyStateDoesNotRestartTheStateItLeadsTo) {
    anim->setBool("armed", true);
    anim->setTrigger("dead");
    h.frames(1);
    ASSERT_EQ(anim->currentState(), "dead");
    h.run(0.3);
    const float t = anim->stateTime();
    anim->setTrigger("dead");  // fired again every frame while dead, as the player does
    h.frames(3);
    EXPECT_EQ(anim->currentState(), "dead");
    EXPECT_GE(anim->stateTime(), t) << "the state must not restart";
}

struct ParameterCase {
    const char* name;
    void (*set)(Animator&);
    const char* expected;
};

TEST_F(AnimFixture, ConditionsOnFlagsNumbersAndIntegers) {
    const ParameterCase cases[] = {
        {"flag true", [](Animator& a) { a.setBool("isRun", true); }, "walk"},
        {"number above", [](Animator& a) { a.setFloat("pace", 2.5f); }, "fast"},
        {"number at the bound is not above", [](Animator& a) { a.setFloat("pace", 2.0f); }, "idle"},
        {"integer equal", [](Animator& a) { a.setInteger("count", 5); }, "many"},
        {"integer different", [](Animator& a) { a.setInteger("count", 4); }, "idle"},
    };
    for (const auto& c : cases) {
        // Puts the shared animator back before a case: the state first, then the parameters that
        // the cases change. Without the reset, "isRun" left true by the first case would send idle
        // to walk in the second.
        anim->play("idle");
        anim->setBool("isRun", false);
        anim->setFloat("pace", 1);
        anim->setInteger("count", 2);
        h.frames(1);
        c.set(*anim);
        h.frames(1);
        EXPECT_EQ(anim->currentState(), c.expected) << c.name;
    }
    // And back: number below, flag false.
    anim->play("fast");
    anim->setFloat("pace", 0.2f);
    h.frames(1);
    EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimFixture, SpeedZeroFreezesTimeEventsAndTransitions) {
    anim->setBool("isRun", true);
    anim->play("walk");
    // After 0.25 s at 10 fps the walk is in frame 2 and has passed the event of frame 1, so there
    // is progress that a frozen animator could lose or repeat.
    h.run(0.25);
    const float t = anim->stateTime();
    const int frame = anim->currentFrame();
    const int steps = counter->steps;
    anim->speed = 0;
    // The way out of walk is open from here on, and the frozen animator must not take it; the
    // parameter stays set, so the first frame at speed 1 does.
    anim->setBool("isRun", false);  // would leave walk
    h.run(2);
    EXPECT_EQ(anim->stateTime(), t);
    EXPECT_EQ(anim->currentFrame(), frame);
    EXPECT_EQ(counter->steps, steps);
    EXPECT_EQ(anim->currentState(), "walk");
    anim->speed = 1;
    h.frames(1);
    EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimFixture, SpeedAndSpeedParameterScalePlayback) {
    anim->play("walk");
    anim->setBool("isRun", true);
    anim->speed = 2;
    // The factors multiply: 2 * 0.5 plays at normal pace, so half a second gives 0.5. With 1.24
    // the rate is 2.48 and the next half second adds 1.24, 1.74 in total. stateTime thus runs on
    // past the 0.4 s loop and does not wrap.
    anim->setFloat("pace", 0.5f);
    h.run(0.5);
    EXPECT_NEAR(anim->stateTime(), 0.5f, 0.02f);
    anim->setFloat("pace", 1.24f);
    h.run(0.5);
    EXPECT_NEAR(anim->stateTime(), 0.5f + 0.5f * 2 * 1.24f, 0.03f);
}

TEST_F(AnimFixture, PausedGameFreezesScaledAnimatorsButNotUnscaledOnes) {
    GameObject* menu = h.engine->create("Menu");
    auto* menuAnim = menu->addComponent<Animator>();
    menuAnim->controller = controller.get();
    menuAnim->unscaledTime = true;
    anim->play("walk");
    menuAnim->play("walk");
    // Stops scaled time for both animators; the one on the menu runs on because unscaledTime takes
    // it off the scaled clock.
    h.engine->time().setTimeScale(0);
    h.run(0.5);
    EXPECT_EQ(anim->stateTime(), 0);
    EXPECT_NEAR(menuAnim->stateTime(), 0.5f, 0.02f);
}

// Events: frames 1 and 3 of a 4-frame, 10 fps loop fire at 0.1, 0.3, 0.5, 0.7, 0.9 ... s.
struct EventCase {
    double frameTime;
    double seconds;
    int expected;
};

TEST(AnimEvents, CallTheNamedOperationOncePerPassOverTheirFrame) {
    // In one second the walk passes its two event frames at 0.1, 0.3, 0.5, 0.7 and 0.9 s, which
    // makes 5. A step of 0.25 s covers 2.5 animation frames, so the animator has to go through the
    // frames it jumped over. Two seconds are five loops of 0.4 s, 5 * 2 = 10.
    const EventCase cases[] = {
        {1.0 / 60, 1.0, 5},                   // many frames per animation frame
        {1.0 / 30, 0.95, 5}, {0.25, 1.0, 5},  // a frame step skips animation frames: still once each
        {1.0 / 3, 2.0, 10},                   // the longest frame the clock allows
        {1.0 / 60, 0.05, 0},
    };
    for (const auto& c : cases) {
        Harness h(c.frameTime);
        auto controller = parse(kController);
        GameObject* o = h.engine->create("Hero");
        auto* anim = o->addComponent<Animator>();
        auto* counter = o->addComponent<StepCounter>();
        anim->controller = controller.get();
        anim->setBool("isRun", true);
        h.frames(1);  // enters walk at the first frame's end
        ASSERT_EQ(anim->currentState(), "walk");
        h.run(c.seconds);
        EXPECT_EQ(counter->steps, c.expected) << "frame time " << c.frameTime;
    }
}

// Entry counts once, then the loops starting at 0.5 s and 1.0 s within the 1.2 s add two, 1 + 2 =
// 3. No defaultState is given, so the animator begins in the one state there is.
TEST(AnimEvents, FrameZeroEventsFireOnEntryAndOnEveryLoop) {
    Harness h(1.0 / 60);
    auto controller = parse(R"({"states": [{"name": "talk", "frames": ["a", "b"], "frameRate": 4,
        "events": [{"frame": 0, "call": "speakSound"}]}]})");
    GameObject* o = h.engine->create("Crow");
    auto* anim = o->addComponent<Animator>();
    auto* counter = o->addComponent<StepCounter>();
    anim->controller = controller.get();
    h.frames(1);
    EXPECT_EQ(counter->speaks, 1);
    h.run(1.2);  // loops of 0.5 s: passes at 0.5 and 1.0
    EXPECT_EQ(counter->speaks, 3);
}

// A disabled behaviour does not receive events, so nobody answers "stepSound". The walk asks for
// it about five times in the second, and the log must still hold one line, not one per pass.
TEST(AnimEvents, SkipDisabledBehavioursAndLogOnceWhenNobodyListens) {
    Harness h;
    auto controller = parse(kController);
    GameObject* o = h.engine->create("Hero");
    auto* anim = o->addComponent<Animator>();
    auto* counter = o->addComponent<StepCounter>();
    anim->controller = controller.get();
    counter->setEnabled(false);
    anim->setBool("isRun", true);
    anim->play("walk");
    h.run(1);
    EXPECT_EQ(counter->steps, 0);
    size_t lines = 0;
    for (auto& l : LogSink::lines())
        if (l.find("\"stepSound\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
}

// Six calls use three unknown names, and a repeated name stays silent, so a mistake made in each
// frame does not flood the log.
TEST_F(AnimFixture, UnknownNamesLogOneLineAndChangeNothing) {
    anim->setBool("isRunning", true);
    anim->setBool("isRunning", true);
    anim->setTrigger("nope");
    anim->play("flying");
    anim->play("flying");
    EXPECT_FALSE(anim->getBool("isRunning"));
    h.frames(2);
    EXPECT_EQ(anim->currentState(), "idle");
    int lines = 0;
    for (auto& l : LogSink::lines())
        if (l.find("isRunning") != std::string::npos || l.find("nope") != std::string::npos ||
            l.find("flying") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 3);  // one per unknown name
    Animator bare;        // no controller at all
    EXPECT_EQ(bare.currentState(), "");
    EXPECT_FALSE(bare.isInState("idle"));
}

TEST(AnimTracks, AnimatePositionScaleAlphaAndShownThenLeaveAtExitTime) {
    Harness h(0.05);
    std::string error;
    std::ifstream in(std::string(DUSK_SOURCE_DIR) + "/assets/animations/moneyRise.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto controller = AnimatorController::fromJson(text, "moneyRise", "moneyRise.json", error);
    ASSERT_TRUE(controller) << error;
    GameObject* ui = h.engine->create("CoinUI");
    GameObject* coin = h.engine->create("Coin", ui);
    GameObject* sparkle = h.engine->create("Sparkle", ui);
    sparkle->setActive(false);
    auto* anim = ui->addComponent<Animator>();
    anim->controller = controller.get();
    h.frames(1);
    anim->play("moneyRiseAnim");
    h.run(0.2);  // 0.2 s in: rising and growing
    EXPECT_EQ(anim->currentState(), "moneyRiseAnim");
    // The rise is 0.5 over 0.6 s, so at 0.2 s it stands at 0.5 * 0.2 / 0.6 = 0.167; the scale
    // grows by 0.3 over 0.3 s and has reached 1.2.
    EXPECT_NEAR(coin->localPosition.y, 0.5f * 0.2f / 0.6f, 1e-3f);
    EXPECT_NEAR(coin->localScale.x, 1 + 0.3f * 0.2f / 0.3f, 1e-3f);
    EXPECT_TRUE(sparkle->activeSelf());
    h.run(0.35);  // 0.55 s in: sparkle gone
    EXPECT_FALSE(sparkle->activeSelf());
    h.run(0.2);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_NEAR(coin->localPosition.y, 0.5f, 1e-3f) << "held at the last key";
}

// ------------------------------------------------------------------ loading

struct LoadErrorCase {
    const char* what;
    const char* json;
    const char* mustMention;
};

// The message names the wrong entry, with a suggestion where a known name is close, as "idel" and
// "idle". Frame numbers start at 0, so an event on frame 2 of a state with two frames is already
// past the end. A transition without condition or exit time is refused because nothing would hold
// it back.
TEST(AnimLoad, BadDataIsALoadErrorNamingThePlace) {
    const LoadErrorCase cases[] = {
        {"not json", "{", "not valid JSON"},
        {"unknown parameter in a condition",
         R"({"parameters": [{"name": "isRun", "type": "flag"}], "states": [{"name": "a"}, {"name": "b"}],
             "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "isRunning", "is": true}]}]})",
         "unknown parameter \"isRunning\" (did you mean \"isRun\"?)"},
        {"unknown target state",
         R"({"states": [{"name": "idle"}], "transitions": [{"from": "idle", "to": "walk", "exitTime": 1}]})",
         "unknown state \"walk\""},
        {"unknown source state",
         R"({"states": [{"name": "idle"}], "transitions": [{"from": "idel", "to": "idle", "exitTime": 1}]})",
         "unknown state \"idel\" (did you mean \"idle\"?)"},
        {"unknown default state", R"({"states": [{"name": "idle"}], "defaultState": "run"})", "unknown state \"run\""},
        {"unknown speed parameter", R"({"states": [{"name": "walk", "speedParameter": "pace"}]})",
         "unknown parameter \"pace\""},
        {"misspelt key", R"({"states": [{"name": "idle", "frameRat": 3}]})", "unknown key \"frameRat\""},
        {"unknown type", R"({"parameters": [{"name": "x", "type": "bool"}], "states": [{"name": "a"}]})",
         "unknown type \"bool\""},
        {"flag tested as a number",
         R"({"parameters": [{"name": "f", "type": "flag"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "f", "greater": 1}]}]})",
         "flag \"f\""},
        {"transition that always fires",
         R"({"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
         "needs at least one condition or an exit time"},
        {"event past the last frame",
         R"({"states": [{"name": "a", "frames": ["x", "y"], "events": [{"frame": 2, "call": "s"}]}]})", "frame 2"},
        {"duplicate state", R"({"states": [{"name": "a"}, {"name": "a"}]})", "declared twice"},
        {"no states", R"({"states": []})", "\"states\""},
        {"bad track property",
         R"({"states": [{"name": "a", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [1,1,1]}]}]}]})",
         "unknown property \"colour\" (did you mean \"color\"?)"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto ctl = AnimatorController::fromJson(c.json, "bad", "assets/animations/bad.json", error);
        EXPECT_FALSE(ctl) << c.what;
        EXPECT_NE(error.find("assets/animations/bad.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AnimLoad, TheGameControllersLoadAndABadFileLoadsNothing) {
    Harness h;
    std::string error;
    const int n = loadAnimationControllers(std::string(DUSK_SOURCE_DIR) + "/assets/animations", error);
    EXPECT_GE(n, 2) << error;
    const auto* player = Assets::find<AnimatorController>("player");
    ASSERT_NE(player, nullptr);
    EXPECT_GE(player->parameterIndex("isRun"), 0);
    EXPECT_GE(player->parameterIndex("dead"), 0);
    EXPECT_GE(player->parameterIndex("playerWalk"), 0);

    test::TempDir dir;
    std::ofstream(dir.path() / "good.json") << R"({"states": [{"name": "a"}]})";
    std::ofstream(dir.path() / "broken.json")
        << R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})";
    // good.json is valid by itself, but the folder counts as a whole: one bad file makes the load
    // return -1, and the valid controller is not registered either.
    EXPECT_EQ(loadAnimationControllers(dir.path(), error), -1);
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown state \"b\""), std::string::npos) << error;
    EXPECT_EQ(Assets::find<AnimatorController>("good"), nullptr) << "nothing half-loads";
}

// Uses the shipped player controller, so a renamed parameter or state, or a lost "stepSound"
// event, in that file fails here. 0.9 is the default pace stored in it.
TEST(AnimPlayer, WalkPaceIdleWalkAndDeath) {
    Harness h;
    std::string error;
    loadAnimationControllers(std::string(DUSK_SOURCE_DIR) + "/assets/animations", error);
    const auto* player = Assets::find<AnimatorController>("player");
    ASSERT_NE(player, nullptr) << error;
    GameObject* o = h.engine->create("Player");
    auto* anim = o->addComponent<Animator>();
    auto* counter = o->addComponent<StepCounter>();
    anim->controller = player;
    EXPECT_FLOAT_EQ(anim->getFloat("playerWalk"), 0.9f);
    anim->setBool("isRun", true);
    h.run(1);
    EXPECT_EQ(anim->currentState(), "walk");
    EXPECT_GT(counter->steps, 0);
    anim->setTrigger("dead");
    h.frames(1);
    EXPECT_EQ(anim->currentState(), "dead");
}

}  // namespace
}  // namespace dusk
