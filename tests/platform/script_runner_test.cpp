// Scenario scripts: parsing (bad lines named by line number before anything
// runs) and running (input at its time, set/call/teleport, every kind of
// expectation, failures named by line).
#include <gtest/gtest.h>

#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/SceneFile.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Runs the scenario script parser and runner against a component that records what it sees. In
// update() the probe turns input into plain counters and peaks, and reflect() publishes them under
// the names that scripts read and write. The ScriptParse tests stop at the parsed steps, while the
// ScriptRun fixture builds a small scene, plays the script in frames of 1/60 s and checks the
// result counts and the printed text. Names, default values and log text in the probe are quoted
// inside scripts and expected messages, so changing one means changing those strings too.
struct scriptProbe final : Behaviour {
    int count = 0;
    bool flag = false;
    Color tint;
    // A borrowed pointer that the probe never frees. The sound tests use this field's name in
    // place of a clip name, so it can stand for whichever clip it points at, or for none when
    // null.
    const AudioClip* buySeedSound = nullptr;
    // Several scripts lean on this default without setting it: 5 passes "> 4.5" and "!= 4.5", and
    // failure messages are expected to end in "actual 5".
    float speed = 5;
    std::string label = "idle";
    Vec3 aim;
    Ref<GameObject> target;
    // Three elements keep both indices used by the tests in range: slots[1] is written and read
    // back in a run, and slots[2] appears in the path test.
    std::vector<int> slots = {1, 2, 3};
    int presses = 0, padPresses = 0, hotbarPresses = 0;
    float stickX = 0, touchY = 0, scrolled = 0;
    // Holds -1 until F is first pressed, so a run in which the key never arrived cannot be
    // mistaken for a press at time 0.
    double firstPressAt = -1;
    void update() override {
        InputState& in = engine().input();
        if (in.keyDown(Key::F)) {
            // The post-increment compares the old count, so only the first press stamps the time
            // while later ones still count. Realtime is read because script times are unscaled
            // too.
            if (presses++ == 0) firstPressAt = engine().time().realtime();
        }
        // Nothing in update() sets the label back, so "holding" stays after Space is released. A
        // script that needs the idle text again must set it.
        if (in.key(Key::Space)) label = "holding";
        // gamepad() is tested before it is used because it gives null while no pad is connected,
        // which is how a run stands until its "gamepad connect" step.
        if (in.gamepad() && in.gamepad()->pressed(PadButton::South)) ++padPresses;
        if (in.buttonDown(VirtualButton::Hotbar)) ++hotbarPresses;
        // The largest value is kept because a stick step ends by itself. In the passing script the
        // stick is held from 1.6 to 1.8 s but checked at 2 s, when the live reading is no longer
        // 0.75.
        if (in.gamepad()) stickX = std::max(stickX, in.gamepad()->leftStick().x);
        touchY = std::max(touchY, in.axisRaw(Axis::Vertical));
        // Adds up the deltas over the frames, so "scroll -2" gives exactly -2 only if the runner
        // delivers it once. A delta repeated on a second frame would show as -4.
        scrolled += in.scrollDelta().y;
    }
    // The strings here are the field names that script paths resolve to. firstPressAt is not
    // published, so a test reads it in C++ through probe() and a script cannot reach it.
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("count", count);
        v("flag", flag);
        v("tint", tint);
        v("buySeedSound", buySeedSound);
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
        // Operations are what "call" steps and a button's onClick run. This one touches no field,
        // and its exact text is what the log expectations look for.
        v.operation("shout", [] { log("Monster spawned!"); });
        // Doubling shows how often a call ran: 21 becomes 42 after one call and 84 after two, so a
        // repeated or dropped call fails the count check.
        v.operation("double", [this] { count *= 2; });
    }
};
// Registers the type while static objects are set up, before any test runs. Scene JSON needs the
// name to create the component, and the parser needs it to accept "scriptProbe" in paths and to
// suggest it for "scriptProb".
const TypeRegistrar<scriptProbe> regProbe("scriptProbe");

// Fixes the script name, so messages start with "t.script:LINE:" and the tests can match that
// prefix.
std::optional<Script> parse(const std::string& text, std::vector<std::string>& errors) {
    return parseScript(text, "t.script", errors);
}

TEST(ScriptParse, BadLinesAreNamedByLineNumber) {
    // The fragment is only part of the expected message. Text around it may change freely, but the
    // quoted words and the suggestions must stay.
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
        {"at 1 stick left 0.5 0", "expected \"for SECONDS\""},
        {"at 1 stick left 0.5 for 2", "expected the stick's y, got \"for\""},
        {"at 1 gamepad plug", "expected connect or disconnect"},
        {"at 1 expect Player/scriptProbe.count === 5", "unknown comparison \"===\""},
        {"at 1 expect Player/scriptProbe.count =< 5", "unknown comparison \"=<\""},
        {"at 1 expect Player/scriptProbe.count is 5", "unknown comparison \"is\""},
        {"at 1 expect Player/scriptProb.count == 5",
         "unknown component type \"scriptProb\" (did you mean \"scriptProbe\"?)"},
        {"at 1 expect Player/scriptProbe == 5", "expected Path/component.field or Path.position"},
        {"at 1 expect Player.positon == 5", "did you mean \"position\""},
        {"at 1 expect Player/scriptProbe.aim.q == 5", "bad part \"q\""},
        {"at 1 expect Player/scriptProbe.speed ~= fast 0.1", "~= compares numbers"},
        {"at 1 expect Player/scriptProbe.speed ~= \"fast\"", "~= compares numbers"},
        {"at 1 expect Player/scriptProbe.tint ~= #12345 0.1",
         "expected ~= VALUE TOLERANCE"},  // "#12345 ..." is a comment
        {"at 1 expect log \"Monster", "expected a \"quoted text\""},
        {"at 1 expect log", "expected the log line"},
        {"at 1 press Start",
         "\"Start\" is both a gamepad button and a virtual button: write pad.Start or button.Start"},
        {"at 1 press pad.A", "unknown gamepad button \"A\" (buttons: South, East, West, North, Start, Select"},
        {"at 1 press Player.x", "unknown input \"Player.x\""},
        {"at 1 teleport Player [1, 2]", "expected z"},
        {"at 1 set Player/scriptProbe.count == 5", "expected \"set PATH = VALUE\""},
        {"at 1 set Player/scriptProbe.count=", "expected a value"},
        {"at 1.5x press F", "expected a time in seconds after \"at\", got \"1.5x\""},
        {"at 1 expect sound buy speed 2", "unknown sound detail \"speed\""},
        {"at 1 expect sound buy pitch 1.2..0.8", "expected a pitch range LOW..HIGH, got \"1.2..0.8\""},
        {"at 1 expect no sound", "expected a clip name"},
        {"at 1 set Player/scriptProbe.count 5", "expected \"set PATH = VALUE\""},
        {"at 1 set Player.shown = true", "set \"active\" instead"},
        {"at 1 call Player/scriptProbe.double.x", "expected call Path/component.operation"},
        {"at 1 teleport Player 1 2", "expected z"},
        {"at 1 press F now", "unexpected \"now\" at the end of the line"},
    };
    // Puts each bad line fourth, after a comment, a blank line and a good step. The number 4 then
    // proves that lines yielding no step are still counted.
    for (auto& c : cases) {
        std::vector<std::string> errors;
        const std::string text = "# a comment\n\nat 0 press F\n" + std::string(c.line) + "\n";
        EXPECT_FALSE(parse(text, errors)) << c.line;
        // Exactly one error means the good third line drew no complaint and the bad line was
        // reported once. As an ASSERT it also guards the errors[0] reads below.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with start position 0 can match only at the beginning of the string, so this is a
        // "starts with" test.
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
    // One FieldPath is reused for the three parses on purpose. The second expects an empty
    // component after the first set it, and the third expects only "2" in parts, so parseFieldPath
    // has to reset what an earlier call left behind.
    FieldPath p;
    // parseFieldPath returns the error text, so an empty string means success. The last segment
    // before the dot is the component here, and the segments before it, slashes included, form the
    // object path.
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
    // An index is stored as text in the same list as a member name, so slots[2] and aim.x both
    // give one entry in parts.
    EXPECT_EQ(p.parts, std::vector<std::string>{"2"});

    std::vector<std::string> errors;
    auto s = parse(
        "at 2 expect A/scriptProbe.speed ~= 5 0.5 # comment\nat 1 set A/scriptProbe.label = \"a # b\"\n"
        "at 1 expect A/scriptProbe.aim ~= [1, 2, 3]\nat 3 expect \"Main Camera.tag\" == Untagged\n",
        errors);
    // The streamed errors[0] is evaluated only if the assertion fails, so the empty list of a good
    // parse is never indexed.
    ASSERT_TRUE(s) << errors[0];
    ASSERT_EQ(s->steps.size(), 4u);
    // Time order, line order on ties.
    EXPECT_EQ(s->steps[0].line, 2);
    EXPECT_EQ(s->steps[0].value, "a # b");
    EXPECT_EQ(s->steps[1].line, 3);
    EXPECT_DOUBLE_EQ(s->steps[1].tolerance, 1e-3);
    EXPECT_EQ(s->steps[2].line, 1);
    EXPECT_DOUBLE_EQ(s->steps[2].tolerance, 0.5);
    // The quotes enclose the whole path, field included, and the split at the dot happens inside
    // them. The unquoted Untagged is stored as a string.
    EXPECT_EQ(s->steps[3].path.object, "Main Camera");
    EXPECT_EQ(s->steps[3].value, "Untagged");
}

// Every step form as the format is written, and the ways writers also put it.
TEST(ScriptParse, EachFormAndItsOtherSpellings) {
    using K = ScriptStep::Kind;
    // Negative numbers, an empty list, a null op and a null value mean "not checked", so a row
    // names only what matters to its form. An empty op is different from a null one: it demands
    // that the step has no operator, as in a bare "expect A/scriptProbe.flag".
    struct Case {
        const char* line;
        K kind;
        double at;
        int target = -1, code = -1;  // input: 0 key, 1 pad, 2 virtual
        double duration = -1;
        std::vector<double> numbers = {};  // stick x y / teleport x y z / scroll dx dy
        const char* op = nullptr;
        // Because null means "not checked" here, a row cannot demand a null value. A brace list
        // such as {1, 2, 3} becomes a JSON array.
        nlohmann::json value = nullptr;
        double tolerance = -1;
    };
    // Codes are compared as plain integers, and keys, pad buttons and virtual buttons are separate
    // enums whose numbers may coincide. A row therefore gives the target kind along with the code.
    const int F = static_cast<int>(Key::F), space = static_cast<int>(Key::Space),
              shift = static_cast<int>(Key::LeftShift), esc = static_cast<int>(Key::Escape),
              left = static_cast<int>(Key::Left), one = static_cast<int>(Key::Num1),
              east = static_cast<int>(PadButton::East), south = static_cast<int>(PadButton::South),
              select = static_cast<int>(PadButton::Select), hotbar = static_cast<int>(VirtualButton::Hotbar);
    // Rows that share an expected result are spellings that must parse alike. For colours, "#" and
    // six or eight hex digits stay in the value, so "x #7b9a5a" is kept whole. "#7b9a5 a comment"
    // has only five digits before the space, so it starts a comment and leaves "x". A lone scroll
    // number is vertical: "scroll -1" gives 0, -1.
    const Case table[] = {
        {"at 1.5 press F", K::Press, 1.5, 0, F, -1},
        {"at 1.5s press F", K::Press, 1.5, 0, F, -1},
        {"at 2 press f", K::Press, 2, 0, F, -1},
        {"at 2 press Esc", K::Press, 2, 0, esc, -1},
        {"at 2 press LeftArrow", K::Press, 2, 0, left, -1},
        {"at 2 press Alpha1", K::Press, 2, 0, one, -1},
        {"at 2 press 1", K::Press, 2, 0, one, -1},
        {"at 2 press pad.East", K::Press, 2, 1, east, -1},
        {"at 2 press East", K::Press, 2, 1, east, -1},
        {"at 2 press gamepad.south", K::Press, 2, 1, south, -1},
        {"at 2 press Select", K::Press, 2, 1, select, -1},
        {"at 2 press button.Hotbar", K::Press, 2, 2, hotbar, -1},
        {"at 2 press Hotbar", K::Press, 2, 2, hotbar, -1},
        {"at 2 hold Space 1.2", K::Hold, 2, 0, space, 1.2},
        {"at 2 hold Space for 1.2s", K::Hold, 2, 0, space, 1.2},
        {"at 2 hold LeftShift 1", K::Hold, 2, 0, shift, 1},
        {"at 2 hold LShift 1", K::Hold, 2, 0, shift, 1},
        {"at 2 hold pad.South 0.5", K::Hold, 2, 1, south, 0.5},
        {"at 3 stick left 0.5 0.0 for 2", K::Stick, 3, -1, -1, 2, {0.5, 0}},
        {"at 3 stick left 0.5, -0.25 for 2", K::Stick, 3, -1, -1, 2, {0.5, -0.25}},
        {"at 3 stick right [0, 1] for 0.5", K::Stick, 3, -1, -1, 0.5, {0, 1}},
        {"at 3 stick touch 1 0 2", K::Stick, 3, -1, -1, 2, {1, 0}},
        {"at 4 scroll -1", K::Scroll, 4, -1, -1, -1, {0, -1}},
        {"at 4 scroll 2 -1", K::Scroll, 4, -1, -1, -1, {2, -1}},
        {"at 7 teleport Player 10 0 -3", K::Teleport, 7, -1, -1, -1, {10, 0, -3}},
        {"at 7 teleport Player 10, 0, -3", K::Teleport, 7, -1, -1, -1, {10, 0, -3}},
        {"at 7 teleport Player [10, 0, -3]", K::Teleport, 7, -1, -1, -1, {10, 0, -3}},
        {"at 10 expect A/scriptProbe.speed == 5", K::Expect, 10, -1, -1, -1, {}, "==", 5},
        {"at 10 expect A/scriptProbe.speed != 5", K::Expect, 10, -1, -1, -1, {}, "!=", 5},
        {"at 10 expect A/scriptProbe.speed < 5", K::Expect, 10, -1, -1, -1, {}, "<", 5},
        {"at 10 expect A/scriptProbe.speed <= 5", K::Expect, 10, -1, -1, -1, {}, "<=", 5},
        {"at 10 expect A/scriptProbe.speed > 5", K::Expect, 10, -1, -1, -1, {}, ">", 5},
        {"at 10 expect A/scriptProbe.speed >= 5", K::Expect, 10, -1, -1, -1, {}, ">=", 5},
        {"at 10 expect A/scriptProbe.speed>=5", K::Expect, 10, -1, -1, -1, {}, ">=", 5},
        {"at 10 expect A/scriptProbe.speed ==5", K::Expect, 10, -1, -1, -1, {}, "==", 5},
        {"at 10 expect A/scriptProbe.speed = 5", K::Expect, 10, -1, -1, -1, {}, "==", 5},
        {"at 10 expect A/scriptProbe.speed ~= 5 0.01", K::Expect, 10, -1, -1, -1, {}, "~=", 5, 0.01},
        {"at 10 expect A/scriptProbe.speed ~= 5 tolerance 0.01", K::Expect, 10, -1, -1, -1, {}, "~=", 5, 0.01},
        {"at 10 expect A/scriptProbe.speed ~= 5 +- 0.01", K::Expect, 10, -1, -1, -1, {}, "~=", 5, 0.01},
        {"at 10 expect A/scriptProbe.speed ~= 5 \u00b1 0.01", K::Expect, 10, -1, -1, -1, {}, "~=", 5, 0.01},
        {"at 10 expect A/scriptProbe.speed ~= 5", K::Expect, 10, -1, -1, -1, {}, "~=", 5, 1e-3},
        {"at 10 expect A.position ~= [1, 2, 3] 0.5", K::Expect, 10, -1, -1, -1, {}, "~=", {1, 2, 3}, 0.5},
        {"at 10 expect A/scriptProbe.label == \"a b\"", K::Expect, 10, -1, -1, -1, {}, "==", "a b"},
        {"at 10 expect A/scriptProbe.label == a b", K::Expect, 10, -1, -1, -1, {}, "==", "a b"},
        {"at 10 expect A.position == 1 2 3", K::Expect, 10, -1, -1, -1, {}, "==", {1, 2, 3}},
        {"at 10 expect A/scriptProbe.flag == true", K::Expect, 10, -1, -1, -1, {}, "==", true},
        {"at 10 expect A/scriptProbe.flag", K::Expect, 10, -1, -1, -1, {}, "", true},
        {"at 5 set A/scriptProbe.count = 500", K::Set, 5, -1, -1, -1, {}, nullptr, 500},
        {"at 5 set A/scriptProbe.count=500", K::Set, 5, -1, -1, -1, {}, nullptr, 500},
        {"at 5 set A/scriptProbe.label = a b", K::Set, 5, -1, -1, -1, {}, nullptr, "a b"},
        {"at 5 set A.position = 1, 0, -3", K::Set, 5, -1, -1, -1, {}, nullptr, {1, 0, -3}},
        {"at 10 expect A/scriptProbe.tint == #7b9a5a", K::Expect, 10, -1, -1, -1, {}, "==", "#7b9a5a"},
        {"at 10 expect A/scriptProbe.tint == #7b9a5a # grass", K::Expect, 10, -1, -1, -1, {}, "==", "#7b9a5a"},
        {"at 10 expect A/scriptProbe.tint ~= #7b9a5aff 0.01", K::Expect, 10, -1, -1, -1, {}, "~=", "#7b9a5aff", 0.01},
        {"at 10 expect A/scriptProbe.tint ~= \"#7b9a5a\"", K::Expect, 10, -1, -1, -1, {}, "~=", "#7b9a5a", 1e-3},
        {"at 10 set A/scriptProbe.tint = #7b9a5a", K::Set, 10, -1, -1, -1, {}, nullptr, "#7b9a5a"},
        {"at 10 expect A/scriptProbe.label == x #7b9a5a", K::Expect, 10, -1, -1, -1, {}, "==", "x #7b9a5a"},
        {"at 10 expect A/scriptProbe.label == x #7b9a5 a comment", K::Expect, 10, -1, -1, -1, {}, "==", "x"},
        {"at 12 expect log \"Monster spawned!\"", K::ExpectLog, 12, -1, -1, -1, {}, nullptr, "Monster spawned!"},
        {"at 12 expect log Monster spawned!", K::ExpectLog, 12, -1, -1, -1, {}, nullptr, "Monster spawned!"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> errors;
        auto s = parse(c.line, errors);
        ASSERT_TRUE(s) << errors[0];
        // One line has to give exactly one step, so no spelling may be split into several.
        ASSERT_EQ(s->steps.size(), 1u);
        const ScriptStep& st = s->steps[0];
        EXPECT_EQ(st.kind, c.kind);
        EXPECT_DOUBLE_EQ(st.at, c.at);
        if (c.target >= 0) {
            EXPECT_EQ(st.target, c.target);
            EXPECT_EQ(st.code, c.code);
        }
        if (c.duration >= 0) {
            EXPECT_DOUBLE_EQ(st.duration, c.duration);
        }
        const double got[] = {st.x, st.y, st.z};
        // Only as many of x, y and z are compared as the row lists: two for a stick or scroll,
        // three for a teleport. A row must not list more than three, the size of the array.
        for (size_t i = 0; i < c.numbers.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.numbers[i]) << i;
        if (c.op) {
            EXPECT_EQ(st.op, c.op);
        }
        if (!c.value.is_null()) {
            EXPECT_EQ(st.value, c.value);
        }
        if (c.tolerance >= 0) {
            EXPECT_DOUBLE_EQ(st.tolerance, c.tolerance);
        }
    }
    // The remaining forms, and an operation written as a call.
    std::vector<std::string> errors;
    auto s = parse(
        "at 4 gamepad connect\nat 4 gamepad disconnect\nat 10 print A/scriptProbe.count\n"
        "at 12 expect sound buySeedSound pitch 0.2\nat 6 call Shop/scriptProbe.double()\n"
        "at 6 click Canvas/ShopPanel/BuyMotor\nat 8 expect shown Cabin/Door/Outline\nat 8 expect hidden \"Main "
        "Camera\"\n",
        errors);
    ASSERT_TRUE(s) << errors[0];
    ASSERT_EQ(s->steps.size(), 8u);
    EXPECT_EQ(s->steps[0].kind, K::Gamepad);
    EXPECT_TRUE(s->steps[0].connect);
    EXPECT_FALSE(s->steps[1].connect);
    EXPECT_EQ(s->steps[2].kind, K::Call);
    // The "()" after the operation name is dropped, so "double()" and "double" name the same
    // operation.
    EXPECT_EQ(s->steps[2].path.field, "double");
    EXPECT_EQ(s->steps[3].kind, K::Click);
    EXPECT_EQ(s->steps[4].kind, K::ExpectShown);
    EXPECT_EQ(s->steps[5].kind, K::ExpectHidden);
    EXPECT_EQ(s->steps[5].object, "Main Camera");
    EXPECT_EQ(s->steps[6].kind, K::Print);
    EXPECT_EQ(s->steps[7].kind, K::ExpectSound);
    EXPECT_EQ(s->steps[7].clip, "buySeedSound");
    EXPECT_DOUBLE_EQ(*s->steps[7].pitch, 0.2);
}

// Object names with spaces need no quotes: the path runs to the comparison,
// the "=", the numbers or the end of the line.
TEST(ScriptParse, PathsWithSpacesWithoutQuotes) {
    using K = ScriptStep::Kind;
    // A row with a field is checked against the step's path. A null field marks the forms that
    // name only an object, where the name is found in the step's object member instead.
    struct Case {
        const char* line;
        K kind;
        const char* object;
        const char* component;
        const char* field;
    };
    // "teleport Crop 2 1, 0, 3" shows how the end of a path is found: the last three numbers are
    // the position, so the 2 before them stays in the name "Crop 2". "not shown" is stored as the
    // hidden kind and "not hidden" as the shown kind, so no negated kind is expected.
    const Case table[] = {
        {"at 1 expect Main Camera/scriptProbe.speed == 60", K::Expect, "Main Camera", "scriptProbe", "speed"},
        {"at 1 expect Main Camera/scriptProbe.speed>=60", K::Expect, "Main Camera", "scriptProbe", "speed"},
        {"at 1 expect Main Camera.rotation.x ~= 35 0.1", K::Expect, "Main Camera", "", "rotation"},
        {"at 1 expect Old Barn/Main Camera/scriptProbe.flag", K::Expect, "Old Barn/Main Camera", "scriptProbe", "flag"},
        {"at 1 print Main Camera/scriptProbe.count", K::Print, "Main Camera", "scriptProbe", "count"},
        {"at 1 set Main Camera/scriptProbe.count = 3", K::Set, "Main Camera", "scriptProbe", "count"},
        {"at 1 set Main Camera/scriptProbe.label=a = b", K::Set, "Main Camera", "scriptProbe", "label"},
        {"at 1 call Main Camera/scriptProbe.double", K::Call, "Main Camera", "scriptProbe", "double"},
        {"at 1 expect shown Main Camera", K::ExpectShown, "Main Camera", nullptr, nullptr},
        {"at 1 expect hidden Canvas/Pause Menu", K::ExpectHidden, "Canvas/Pause Menu", nullptr, nullptr},
        {"at 1 expect not shown Canvas/Pause Menu", K::ExpectHidden, "Canvas/Pause Menu", nullptr, nullptr},
        {"at 1 expect not hidden Main Camera", K::ExpectShown, "Main Camera", nullptr, nullptr},
        {"at 1 click Canvas/Pause Menu/Resume", K::Click, "Canvas/Pause Menu/Resume", nullptr, nullptr},
        {"at 1 teleport Main Camera 0 5 -8", K::Teleport, "Main Camera", nullptr, nullptr},
        {"at 1 teleport Crop 2 1, 0, 3", K::Teleport, "Crop 2", nullptr, nullptr},
        {"at 1 teleport \"Main Camera\" [0, 5, -8]", K::Teleport, "Main Camera", nullptr, nullptr},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> errors;
        auto s = parse(c.line, errors);
        ASSERT_TRUE(s) << errors[0];
        const ScriptStep& st = s->steps[0];
        EXPECT_EQ(st.kind, c.kind);
        if (c.field) {
            EXPECT_EQ(st.path.object, c.object);
            EXPECT_EQ(st.path.component, c.component);
            EXPECT_EQ(st.path.field, c.field);
        } else {
            EXPECT_EQ(st.object, c.object);
        }
    }
    std::vector<std::string> errors;
    // Both steps are at 1 s, so line order decides and steps[0] is the teleport. In the second
    // line the first "=" ends the path and later ones belong to the value, which gives "a = b".
    auto s = parse("at 1 teleport Crop 2 1, 0, 3\nat 1 set Main Camera/scriptProbe.label=a = b\n", errors);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->steps[0].x, 1);
    EXPECT_DOUBLE_EQ(s->steps[0].z, 3);
    EXPECT_EQ(s->steps[1].value, "a = b");
    // A space in a field name is not a path: the line is bad as before.
    for (const char* bad : {"at 1 print Main Camera/scriptProbe.count now", "at 1 teleport 1 2 3"}) {
        errors.clear();
        EXPECT_FALSE(parse(bad, errors)) << bad;
    }
}

// Gives each test its own engine and output stream, since GoogleTest builds a new fixture object
// per test. A test can therefore hide the player or stop time without affecting the next one.
class ScriptRun : public ::testing::Test {
protected:
    // Door starts inactive, so its child Outline is hidden through its parent and not by a setting
    // of its own. If the scene fails to build, the fatal assertion keeps the test body from
    // running, so probe() is not reached without a Player.
    void SetUp() override {
        PrefabMap none;
        std::string error;
        ASSERT_TRUE(SceneFile::build(*h.engine, R"({"objects": [
          {"name": "Player", "tag": "Player", "position": [1, 0, 0], "components": [{"type": "scriptProbe"}]},
          {"name": "Cabin", "children": [{"name": "Door", "active": false, "children": [{"name": "Outline"}]}]}
        ]})",
                                     "test.json", none, error))
            << error;
        // The log sink is shared by the whole process. Without this, a "Monster spawned!" from an
        // earlier test could satisfy "expect log" or break "expect no log" in this one.
        LogSink::clear();
    }
    // Uses EXPECT because ASSERT may only appear in functions returning void. A script that does
    // not parse fails the test and gives back an empty result, so nothing runs. Output is appended
    // to out, so two runs in one test share the text unless it is cleared.
    ScriptResult run(const std::string& text, ScriptHooks hooks = {}) {
        std::vector<std::string> errors;
        auto s = parseScript(text, "t.script", errors);
        EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0]);
        if (!s) return {};
        return runScript(*h.engine, *s, 1.0 / 60.0, out, hooks);
    }
    // Looks the component up on each call and dereferences without a check, so it may be used only
    // while Player and its scriptProbe exist.
    scriptProbe& probe() { return *h.engine->find("Player")->getComponent<scriptProbe>(); }
    test::Harness h;
    std::ostringstream out;
};

TEST_F(ScriptRun, PassingScriptDrivesInputAndState) {
    ScriptHooks hooks;
    // Stands in for the audio recorder. In a PlayedSound the second value is the volume and the
    // third the pitch, so this entry has volume 1 and pitch 0.2.
    hooks.soundsPlayed = [] { return std::vector<PlayedSound>{{"buySeedSound", 1, 0.2f, "Shop", 1}}; };
    std::vector<std::string> clicked;
    hooks.click = [&](const std::string& p) {
        clicked.push_back(p);
        // The click hook answers with an error text, and an empty string reports success.
        return std::string();
    };
    // Steps at the same time run in line order, each seeing the effect of those before it: the
    // count set to 21 is doubled and then read as 42, all at 2.5 s. An expectation at the time of
    // a press also sees that press handled, as presses == 1 at 0.5 s shows. The 0.4 s check stands
    // after it in the text but runs first.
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
    // Only "expect" lines are counted here. The set, call, click, print and input steps are not.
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
    // Failures can outnumber expectations: the call, set and click lines fail too, but only seven
    // lines are expectations, which the summary gives as "7 expectations, 10 failed".
    EXPECT_EQ(r.failures, 10);
    const std::string o = out.str();
    // Each fragment is searched for in the whole output, so this checks what was written but not
    // its order.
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
    // With a scale of 0, game time stays at 0 for the whole run, as the last check confirms. Steps
    // timed by it would never come due, yet the press at 0.5 s and the check at 1 s both have to
    // happen.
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

// A bare word is read as the field it is compared with or set to needs.
TEST_F(ScriptRun, BareWordsTakeTheKindOfTheirField) {
    // 200 becomes the text "200" because label is a string, while 7 stays a number for count.
    // Colour channels are the hex pair over 255: 7b is 123/255, about 0.482. #7c differs from it
    // by 1/255, about 0.004, so it passes ~= with tolerance 0.01 and also passes !=.
    const ScriptResult r = run(R"(at 0.1 set Player/scriptProbe.flag = True
at 0.1 expect Player/scriptProbe.flag == TRUE
at 0.1 expect Player/scriptProbe.flag
at 0.1 expect Player/scriptProbe.flag != false
at 0.2 set Player/scriptProbe.label = 200
at 0.2 expect Player/scriptProbe.label == 200
at 0.2 expect Player/scriptProbe.label == "200"
at 0.2 set Player/scriptProbe.label = two words
at 0.2 expect Player/scriptProbe.label == two words
at 0.3 set Player.position = 1, 0, -3
at 0.3 expect Player.position == [1, 0, -3]
at 0.3 teleport Player [2, 0, 1]
at 0.3 expect Player.position.x==2
at 0.4 set Player/scriptProbe.count=7
at 0.4 expect Player/scriptProbe.count>=7
at 0.4 call Player/scriptProbe.double()
at 0.4 expect Player/scriptProbe.count = 14
at 0.5 call Player/scriptProbe.shout
at 0.5 expect log Monster spawned!
at 0.5 expect no log "Monster escaped!"
at 0.5 set Player/scriptProbe.target = Cabin/Door
at 0.5 set Player/scriptProbe.target = null
at 0.5 expect Player/scriptProbe.target == null
at 0.6 set Player/scriptProbe.tint = #7b9a5a
at 0.6 expect Player/scriptProbe.tint == #7b9a5a
at 0.6 expect Player/scriptProbe.tint == "#7b9a5aff"
at 0.6 expect Player/scriptProbe.tint ~= [0.482, 0.604, 0.353, 1] 0.001
at 0.6 expect Player/scriptProbe.tint ~= #7c9a5a 0.01
at 0.6 expect Player/scriptProbe.tint != #7c9a5a
)");
    EXPECT_EQ(r.failures, 0) << out.str();
    EXPECT_EQ(r.expectations, 18);
    EXPECT_EQ(probe().label, "two words");
    EXPECT_TRUE(probe().flag);
    // The target was first set to the door and then to null, so an empty reference shows that the
    // word null cleared it and was not looked up as an object name.
    EXPECT_FALSE(probe().target);
}

TEST_F(ScriptRun, BareWordsThatFitNoKindFail) {
    const ScriptResult r = run(R"(at 0.1 expect Player/scriptProbe.count
at 0.1 expect Player/scriptProbe.flag
at 0.1 expect Player/scriptProbe.flag == yes
at 0.1 set Player/scriptProbe.flag = maybe
at 0.1 set Player/scriptProbe.count = 1 2
at 0.1 expect Player/scriptProbe.tint == #fffffe
at 0.1 expect Player/scriptProbe.tint ~= #fffffe 0.001
at 0.2 call Player/scriptProbe.shout
at 0.2 expect no log Monster spawned!
)");
    EXPECT_EQ(r.failures, 8) << out.str();
    const std::string o = out.str();
    for (const char* f : {
             "t.script:1: FAILED at 0.100 s: expect Player/scriptProbe.count: is 0, not true or false: give a "
             "comparison",
             "t.script:2: FAILED at 0.100 s: expect Player/scriptProbe.flag: actual false",
             "t.script:3: FAILED at 0.100 s: expect Player/scriptProbe.flag == yes: actual false",
             "t.script:4: FAILED at 0.100 s: set Player/scriptProbe.flag = maybe: field \"flag\"",
             "t.script:5: FAILED at 0.100 s: set Player/scriptProbe.count = 1 2: field \"count\"",
             "t.script:6: FAILED at 0.100 s: expect Player/scriptProbe.tint == #fffffe: actual [1.0,1.0,1.0,1.0]",
             "t.script:7: FAILED",
             "t.script:9: FAILED at 0.200 s: expect no log Monster spawned!: it was logged",
         })
        EXPECT_NE(o.find(f), std::string::npos) << "wanted: " << f << "\n" << o;
    // A rejected value must leave the field as it was, so "maybe" may not change the flag.
    EXPECT_FALSE(probe().flag);
}

// "expect shown Cabin/Door/Outline" where Outline is a component of the door:
// shown while it is enabled on a shown object.
TEST_F(ScriptRun, ShownAndHiddenReachComponentsWhenNoObjectHasThePath) {
    const ScriptResult r = run(R"(at 0.1 expect shown Player/scriptProbe
at 0.1 set Player/scriptProbe.enabled = false
at 0.1 expect hidden Player/scriptProbe
at 0.1 expect shown Player/scriptProbe
at 0.2 set Player/scriptProbe.enabled = true
at 0.2 set Player.active = false
at 0.2 expect hidden Player/scriptProbe
at 0.2 expect shown Player/scriptProbe
at 0.2 expect shown Player/Nothing
at 0.2 expect hidden Cabin/Door/Outline
)");
    EXPECT_EQ(r.expectations, 7);
    EXPECT_EQ(r.failures, 3) << out.str();
    const std::string o = out.str();
    for (const char* f : {
             "t.script:4: FAILED at 0.100 s: expect shown Player/scriptProbe: it is disabled",
             "t.script:8: FAILED at 0.200 s: expect shown Player/scriptProbe: it is on a hidden object",
             "t.script:9: FAILED at 0.200 s: expect shown Player/Nothing: no object \"Player/Nothing\"",
         })
        EXPECT_NE(o.find(f), std::string::npos) << "wanted: " << f << "\n" << o;
}

// "expect sound buySeedSound": the clip a field of that name holds, as the
// scene wired it, as well as a clip of that name.
TEST_F(ScriptRun, SoundsByTheClipFieldThatHoldsThem) {
    // The clip's own name differs from the field name, so "buySeedSound" can be matched only
    // through the field that holds the clip. The asset store takes ownership, and the probe keeps
    // just the pointer.
    const auto* clip =
        static_cast<const AudioClip*>(Assets::add(std::make_unique<AudioClip>("scriptTestBuySeed", 0.3f)));
    probe().buySeedSound = clip;
    ScriptHooks hooks;
    hooks.soundsPlayed = [] { return std::vector<PlayedSound>{{"scriptTestBuySeed", 0.6f, 0.2f, "Shop", 0}}; };
    const ScriptResult r = run(R"(at 0 expect sound buySeedSound pitch 0.2
at 0 expect sound Player/scriptProbe.buySeedSound volume 0.6 pitch 0.2
at 0 expect sound scriptTestBuySeed
at 0 expect sound buySeedSound pitch 1
at 0 expect sound speed
at 0 expect sound Player/scriptProbe.target
at 0 expect sound buySeedSound pitch 0.1..0.3 volume 0.6
at 0 expect sound buySeedSound volume 0.7..0.9
at 0 expect no sound buySeedSound pitch 1
at 0 expect no sound buySeedSound
at 0 expect no sound speed
)",
                               hooks);
    EXPECT_EQ(r.expectations, 11);
    EXPECT_EQ(r.failures, 5) << out.str();
    const std::string o = out.str();
    for (const char* f : {
             "t.script:4: FAILED at 0.000 s: expect sound buySeedSound pitch 1: \"buySeedSound\" (clip "
             "\"scriptTestBuySeed\") played with pitch 0.2 volume 0.6",
             "t.script:5: FAILED at 0.000 s: expect sound speed: \"speed\" was not played",
             "t.script:6: FAILED",
             "t.script:8: FAILED at 0.000 s: expect sound buySeedSound volume 0.7..0.9: \"buySeedSound\" (clip "
             "\"scriptTestBuySeed\") played with pitch 0.2 volume 0.6",
             "t.script:10: FAILED at 0.000 s: expect no sound buySeedSound: \"scriptTestBuySeed\" played with pitch "
             "0.2 volume 0.6 at 0.000 s",
         })
        EXPECT_NE(o.find(f), std::string::npos) << "wanted: " << f << "\n" << o;
    // With the field empty, the name means no clip.
    probe().buySeedSound = nullptr;
    // Drops the text of the first run, so a failure message shows only the second. The hook still
    // reports the same clip, and just the link from field to clip is gone.
    out.str("");
    EXPECT_EQ(run("at 0 expect sound buySeedSound\n", hooks).failures, 1) << out.str();
}

// The real audio recorder and UI behind `expect sound` and `click`, from scene data.
TEST(ScriptHooksInThisBuild, ClickAndSoundReachTheRealSystems) {
    // Builds its own scene instead of using the fixture, as it needs a canvas with buttons and an
    // audio source.
    test::Harness h;
    PrefabMap none;
    std::string error;
    // count starts at 4, so one click on Buy, which runs the double operation, must give 8.
    // playOnAwake is off so that the clip is played by the script's call and not by loading the
    // scene.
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
    // The hooks argument is left out, unlike in ScriptRun::run, which passes an empty set and gets
    // "this build records no sounds". Passing an empty set here would make the sound and click
    // steps fail.
    const ScriptResult r = runScript(*h.engine, *s, 1.0 / 60.0, out);
    EXPECT_EQ(r.failures, 2) << out.str();
    EXPECT_NE(out.str().find("t.script:5: FAILED"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("played with pitch 0.5"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("t.script:6: FAILED"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("not interactable"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace dusk
