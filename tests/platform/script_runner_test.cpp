// Scenario scripts: parsing (bad lines named by line number before anything
// runs) and running (input at its time, set/call/teleport, every kind of
// expectation, failures named by line).
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/SceneFile.h"
#include "support/Harness.h"

namespace dusk {
namespace {

struct scriptProbe final : Behaviour {
    int count = 0;
    float speed = 5;
    std::string label = "idle";
    Vec3 aim;
    Ref<GameObject> target;
    std::vector<int> slots = {1, 2, 3};
    int presses = 0, padPresses = 0, hotbarPresses = 0;
    float stickX = 0, touchY = 0, scrolled = 0;
    double firstPressAt = -1;
    void update() override {
        InputState& in = engine().input();
        if (in.keyDown(Key::F)) {
            if (presses++ == 0) firstPressAt = engine().time().realtime();
        }
        if (in.key(Key::Space)) label = "holding";
        if (in.gamepad() && in.gamepad()->pressed(PadButton::South)) ++padPresses;
        if (in.buttonDown(VirtualButton::Hotbar)) ++hotbarPresses;
        if (in.gamepad()) stickX = std::max(stickX, in.gamepad()->leftStick().x);
        touchY = std::max(touchY, in.axisRaw(Axis::Vertical));
        scrolled += in.scrollDelta().y;
    }
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("aim", aim);
        v("target", target);
        v("slots", slots);
        v("presses", presses);
        v("padPresses", padPresses);
        v("hotbarPresses", hotbarPresses);
        v("stickX", stickX);
        v("touchY", touchY);
        v("scrolled", scrolled);
        v.operation("shout", [] { log("Monster spawned!"); });
        v.operation("double", [this] { count *= 2; });
    }
};
const TypeRegistrar<scriptProbe> regProbe("scriptProbe");

std::optional<Script> parse(const std::string& text, std::vector<std::string>& errors) {
    return parseScript(text, "t.script", errors);
}

TEST(ScriptParse, BadLinesAreNamedByLineNumber) {
    struct Case {
        const char* line;
        const char* fragment;
    } cases[] = {
        {"press F", "expected \"at SECONDS step ...\", got \"press\""},
        {"at soon press F", "expected a time in seconds after \"at\", got \"soon\""},
        {"at -1 press F", "times cannot be negative"},
        {"at 1 jump", "unknown step \"jump\""},
        {"at 1 pres F", "unknown step \"pres\" (did you mean \"press\"?)"},
        {"at 1 press Spcae", "unknown key \"Spcae\" (did you mean \"Space\"?)"},
        {"at 1 press pad.Suoth", "unknown gamepad button \"Suoth\" (did you mean \"South\"?)"},
        {"at 1 press button.Hotbr", "unknown virtual button \"Hotbr\" (did you mean \"Hotbar\"?)"},
        {"at 1 hold Space", "expected how many seconds to hold"},
        {"at 1 hold Space 0", "a hold needs a positive time"},
        {"at 1 stick middle 0 0 for 1", "unknown stick \"middle\""},
        {"at 1 stick left 0.5 0 2", "expected \"for SECONDS\""},
        {"at 1 gamepad plug", "expected connect or disconnect"},
        {"at 1 expect Player/scriptProbe.count = 5", "unknown comparison \"=\""},
        {"at 1 expect Player/scriptProb.count == 5",
         "unknown component type \"scriptProb\" (did you mean \"scriptProbe\"?)"},
        {"at 1 expect Player/scriptProbe == 5", "expected Path/component.field or Path.position"},
        {"at 1 expect Player.positon == 5", "did you mean \"position\""},
        {"at 1 expect Player/scriptProbe.aim.q == 5", "bad part \"q\""},
        {"at 1 expect Player/scriptProbe.speed ~= fast 0.1", "~= compares numbers"},
        {"at 1 expect log Monster", "expected a \"quoted text\""},
        {"at 1 expect sound buy speed 2", "unknown sound detail \"speed\""},
        {"at 1 set Player/scriptProbe.count 5", "expected \"set PATH = VALUE\""},
        {"at 1 set Player.shown = true", "set \"active\" instead"},
        {"at 1 call Player/scriptProbe.double.x", "expected call Path/component.operation"},
        {"at 1 teleport Player 1 2", "expected z"},
        {"at 1 press F now", "unexpected \"now\" at the end of the line"},
    };
    for (auto& c : cases) {
        std::vector<std::string> errors;
        const std::string text = "# a comment\n\nat 0 press F\n" + std::string(c.line) + "\n";
        EXPECT_FALSE(parse(text, errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].rfind("t.script:4: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << c.line << "\n  got: " << errors[0];
    }
    // Every bad line is reported, not just the first.
    std::vector<std::string> errors;
    EXPECT_FALSE(parse("at 1 jump\nat 2 press F\nat x press F\n", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("t.script:1:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("t.script:3:", 0), 0u);
}

TEST(ScriptParse, FieldPathsAndValues) {
    FieldPath p;
    EXPECT_EQ(parseFieldPath("Canvas/Shop/Player/scriptProbe.aim.x", p), "");
    EXPECT_EQ(p.object, "Canvas/Shop/Player");
    EXPECT_EQ(p.component, "scriptProbe");
    EXPECT_EQ(p.field, "aim");
    EXPECT_EQ(p.parts, std::vector<std::string>{"x"});
    EXPECT_EQ(parseFieldPath("Cabin/Door.position.y", p), "");
    EXPECT_EQ(p.object, "Cabin/Door");
    EXPECT_TRUE(p.component.empty());
    EXPECT_EQ(p.field, "position");
    EXPECT_EQ(parseFieldPath("Player/scriptProbe.slots[2]", p), "");
    EXPECT_EQ(p.parts, std::vector<std::string>{"2"});

    std::vector<std::string> errors;
    auto s = parse(
        "at 2 expect A/scriptProbe.speed ~= 5 0.5 # comment\nat 1 set A/scriptProbe.label = \"a # b\"\n"
        "at 1 expect A/scriptProbe.aim ~= [1, 2, 3]\nat 3 expect \"Main Camera.tag\" == Untagged\n",
        errors);
    ASSERT_TRUE(s) << errors[0];
    ASSERT_EQ(s->steps.size(), 4u);
    // Time order, line order on ties.
    EXPECT_EQ(s->steps[0].line, 2);
    EXPECT_EQ(s->steps[0].value, "a # b");
    EXPECT_EQ(s->steps[1].line, 3);
    EXPECT_DOUBLE_EQ(s->steps[1].tolerance, 1e-3);
    EXPECT_EQ(s->steps[2].line, 1);
    EXPECT_DOUBLE_EQ(s->steps[2].tolerance, 0.5);
    EXPECT_EQ(s->steps[3].path.object, "Main Camera");
    EXPECT_EQ(s->steps[3].value, "Untagged");
}

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        PrefabMap none;
        std::string error;
        ASSERT_TRUE(SceneFile::build(*h.engine, R"({"objects": [
          {"name": "Player", "tag": "Player", "position": [1, 0, 0], "components": [{"type": "scriptProbe"}]},
          {"name": "Cabin", "children": [{"name": "Door", "active": false, "children": [{"name": "Outline"}]}]}
        ]})",
                                     "test.json", none, error))
            << error;
        LogSink::clear();
    }
    ScriptResult run(const std::string& text, ScriptHooks hooks = {}) {
        std::vector<std::string> errors;
        auto s = parseScript(text, "t.script", errors);
        EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0]);
        if (!s) return {};
        return runScript(*h.engine, *s, 1.0 / 60.0, out, hooks);
    }
    scriptProbe& probe() { return *h.engine->find("Player")->getComponent<scriptProbe>(); }
    test::Harness h;
    std::ostringstream out;
};

TEST_F(ScriptRun, PassingScriptDrivesInputAndState) {
    ScriptHooks hooks;
    hooks.soundsPlayed = [] { return std::vector<PlayedSound>{{"buySeedSound", 1, 0.2f, "Shop", 1}}; };
    std::vector<std::string> clicked;
    hooks.click = [&](const std::string& p) {
        clicked.push_back(p);
        return std::string();
    };
    const ScriptResult r = run(R"(# scene: test
at 0.5 press F
at 0.5 expect Player/scriptProbe.presses == 1
at 0.4 expect Player/scriptProbe.presses == 0
at 1 hold Space 0.5
at 1.2 expect Player/scriptProbe.label == "holding"
at 1.5 gamepad connect
at 1.6 press pad.South
at 1.6 stick left 0.75 0 for 0.2
at 1.7 press button.Hotbar
at 1.8 stick touch 0 1 for 0.1
at 1.9 scroll -2
at 2 expect Player/scriptProbe.padPresses == 1
at 2 expect Player/scriptProbe.hotbarPresses == 1
at 2 expect Player/scriptProbe.stickX ~= 0.75 0.001
at 2 expect Player/scriptProbe.touchY == 1
at 2 expect Player/scriptProbe.scrolled == -2
at 2.5 set Player/scriptProbe.count = 21
at 2.5 call Player/scriptProbe.double
at 2.5 expect Player/scriptProbe.count == 42
at 2.5 set Player/scriptProbe.aim.y = 3
at 2.5 expect Player/scriptProbe.aim == [0, 3, 0]
at 2.5 set Player/scriptProbe.target = Cabin/Door
at 2.5 expect Player/scriptProbe.target == Cabin/Door
at 2.5 set Player/scriptProbe.slots[1] = 7
at 2.5 expect Player/scriptProbe.slots[1] >= 7
at 2.5 expect Player/scriptProbe.speed > 4.5
at 2.5 expect Player/scriptProbe.speed != 4.5
at 3 teleport Player 10 0 -3
at 3 expect Player.position ~= [10, 0, -3] 0.0001
at 3 expect hidden Cabin/Door/Outline
at 3 set Cabin/Door.active = true
at 3 expect shown Cabin/Door/Outline
at 3 call Player/scriptProbe.shout
at 3 expect log "Monster spawned!"
at 3 expect sound buySeedSound pitch 0.2
at 3 click Canvas/ShopPanel/BuyMotor
at 3 print Player/scriptProbe.count
)",
                               hooks);
    EXPECT_EQ(r.failures, 0) << out.str();
    EXPECT_EQ(r.expectations, 19);
    // Input reached the game at its time, not before.
    EXPECT_NEAR(probe().firstPressAt, 0.5, 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(clicked, std::vector<std::string>{"Canvas/ShopPanel/BuyMotor"});
    EXPECT_NE(out.str().find("t.script:38: Player/scriptProbe.count = 42\n"), std::string::npos) << out.str();
    // The run ends one frame after the last step.
    EXPECT_NEAR(h.now(), 3.0 + 1.0 / 60.0, 1e-6);
}

TEST_F(ScriptRun, FailuresNameTheirLineAndSay) {
    const ScriptResult r = run(R"(at 0.1 expect Player/scriptProbe.speed == 4
at 0.1 expect Player/scriptProbe.speed ~= 5.2 0.1
at 0.2 expect shown Cabin/Door/Outline
at 0.2 expect log "Nothing happened"
at 0.2 expect sound buySeedSound
at 0.2 call Player/scriptProbe.dubble
at 0.2 set Player/scriptProbe.count = "many"
at 0.2 expect Plyer.tag == Player
at 0.2 click Canvas/ShopPanel/BuyMotor
at 0.2 expect Player/scriptProbe.label < 3
)");
    EXPECT_EQ(r.failures, 10);
    const std::string o = out.str();
    for (const char* f : {
             "t.script:1: FAILED at 0.100 s: expect Player/scriptProbe.speed == 4: actual 5",
             "t.script:2: FAILED at 0.100 s: expect Player/scriptProbe.speed ~= 5.2 0.1: actual 5",
             "t.script:3: FAILED",
             "it is hidden (its parent \"Cabin/Door\" is hidden)",
             "t.script:4: FAILED",
             "no such log line",
             "t.script:5: FAILED",
             "this build records no sounds",
             "t.script:6: FAILED",
             "no operation \"dubble\" (did you mean \"double\"?)",
             "t.script:7: FAILED",
             "field \"count\": expected a whole number",
             "t.script:8: FAILED",
             "no object \"Plyer\" (did you mean \"Player\"?)",
             "t.script:9: FAILED",
             "no UI system",
             "t.script:10: FAILED",
             "only numbers can be compared with <",
             "t.script: 7 expectations, 10 failed",
         })
        EXPECT_NE(o.find(f), std::string::npos) << "wanted: " << f << "\n" << o;
}

TEST_F(ScriptRun, TimesAreUnscaledSoAScriptCanUnfreezeAPausedGame) {
    h.engine->time().setTimeScale(0);
    const ScriptResult r = run("at 1 expect Player/scriptProbe.presses == 1\nat 0.5 press F\n");
    EXPECT_EQ(r.failures, 0) << out.str();
    EXPECT_DOUBLE_EQ(h.engine->time().time(), 0.0);
}

TEST_F(ScriptRun, SoundExpectationsCheckPitch) {
    ScriptHooks hooks;
    hooks.soundsPlayed = [] {
        return std::vector<PlayedSound>{{"buySeedSound", 1, 0.5f, "Shop", 1}, {"coin", 0.5f, 1, "Shop", 1}};
    };
    const ScriptResult r =
        run("at 0 expect sound buySeedSound pitch 0.2\nat 0 expect sound coin volume 0.5\n"
            "at 0 expect sound buySeedSond\n",
            hooks);
    EXPECT_EQ(r.failures, 2) << out.str();
    EXPECT_NE(out.str().find("t.script:1: FAILED"), std::string::npos);
    EXPECT_NE(out.str().find("played with pitch 0.5"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("not played (did you mean \"buySeedSound\"?)"), std::string::npos) << out.str();
}

// The real audio recorder and UI behind `expect sound` and `click`, from scene data.
TEST(ScriptHooksInThisBuild, ClickAndSoundReachTheRealSystems) {
    test::Harness h;
    PrefabMap none;
    std::string error;
    ASSERT_TRUE(SceneFile::build(*h.engine, R"({"objects": [
      {"name": "Player", "components": [{"type": "scriptProbe", "fields": {"count": 4}},
        {"type": "AudioSource", "fields": {"clip": "placeholder", "pitch": 0.5, "playOnAwake": false}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Buy", "components": [{"type": "Button", "fields": {"onClick": ["Player/scriptProbe.double"]}}]},
        {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false}}]}]}
    ]})",
                                 "ui.json", none, error))
        << error;
    std::vector<std::string> errors;
    auto s = parseScript(R"(at 0.5 click Canvas/Buy
at 0.5 expect Player/scriptProbe.count == 8
at 0.6 call Player/AudioSource.play
at 0.7 expect sound placeholder pitch 0.5
at 0.7 expect sound placeholder pitch 2
at 0.8 click Canvas/Locked
)",
                         "t.script", errors);
    ASSERT_TRUE(s);
    std::ostringstream out;
    const ScriptResult r = runScript(*h.engine, *s, 1.0 / 60.0, out);
    EXPECT_EQ(r.failures, 2) << out.str();
    EXPECT_NE(out.str().find("t.script:5: FAILED"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("played with pitch 0.5"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("t.script:6: FAILED"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("not interactable"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace dusk
