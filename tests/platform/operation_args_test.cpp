// Operations that take one argument: reflected with v.operation("Name", fn(T)),
// called by scripts ("call X/c.Op 0.5"), by UI change events with their value
// and by bindings that fix the argument ("X/c.Op(2)").
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Each operation writes a different field, so a test can read from the fields which one ran and
// with what value. The fields are reflected as well, which is what lets the script lines below
// compare them by name.
struct argProbe final : Behaviour {
    float volume = 1;
    int scheme = 0;
    bool music = true;
    std::string said;
    int pokes = 0;
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("volume", volume);
        v("scheme", scheme);
        v("music", music);
        v("said", said);
        v("pokes", pokes);
        // The type of the lambda's parameter is what a lookup later reports as the ArgType: float
        // gives Float, no parameter gives None. The lambdas capture this, so an operation must not
        // be called once its probe is gone. The order of these five calls is also the order
        // operationNames has to return.
        v.operation("ChangeSlider", [this](float x) { volume = x; });
        v.operation("choose", [this](int i) { scheme = i; });
        v.operation("setMusic", [this](bool on) { music = on; });
        v.operation("say", [this](const std::string& s) { said = s; });
        v.operation("poke", [this] { ++pokes; });
    }
};
const TypeRegistrar<argProbe> regArgProbe("argProbe");

TEST(OperationArgs, FoundByNameWithWhatTheyTake) {
    test::Harness h;
    auto* p = engine().create("Options")->addComponent<argProbe>();
    struct Case {
        const char* name;
        ArgType type;
    } cases[] = {{"ChangeSlider", ArgType::Float},
                 {"choose", ArgType::Int},
                 {"setMusic", ArgType::Bool},
                 {"say", ArgType::String},
                 {"poke", ArgType::None}};
    for (const Case& c : cases) {
        FoundOperation op = findAnyOperation(*p, c.name);
        ASSERT_TRUE(op) << c.name;
        EXPECT_EQ(op.arg, c.type) << c.name;
    }
    EXPECT_FALSE(findAnyOperation(*p, "missing"));
    // The list is compared whole, so an operation added to the probe, or a change in their order,
    // has to be repeated here.
    EXPECT_EQ(operationNames(*p), (std::vector<std::string>{"ChangeSlider", "choose", "setMusic", "say", "poke"}));
    // Numbers go in as one double, whatever the operation takes: 0.25 arrives as a float here, and
    // 2.0 arrives as the int 2 below.
    findAnyOperation(*p, "ChangeSlider").call(OperationArg::of(0.25));
    EXPECT_FLOAT_EQ(p->volume, 0.25f);
    findAnyOperation(*p, "choose").call(OperationArg::of(2.0));
    EXPECT_EQ(p->scheme, 2);
    // The old no-argument lookup still reaches every operation (an argument gets its default).
    findOperation(*p, "setMusic")();
    // music starts as true, so false can only be the default argument that the call filled in.
    EXPECT_FALSE(p->music);
}

TEST(OperationArgs, ScriptsCallThemWithOneArgument) {
    test::Harness h;
    auto* p = engine().create("Canvas")->addComponent<argProbe>();
    engine().find("Canvas")->setActive(true);
    std::vector<std::string> errors;
    // The calls run at 0.1 and the checks at 0.2, so every effect is in place before it is read.
    // The parenthesised form then changes scheme from 2 to 1, so the check at 0.4 cannot pass on
    // the earlier value.
    auto script = parseScript(R"(at 0.1 call Canvas/argProbe.ChangeSlider 0.5
at 0.1 call Canvas/argProbe.choose 2
at 0.1 call Canvas/argProbe.setMusic false
at 0.1 call Canvas/argProbe.say "two words"
at 0.1 call Canvas/argProbe.poke
at 0.2 expect Canvas/argProbe.volume == 0.5
at 0.2 expect Canvas/argProbe.scheme == 2
at 0.2 expect Canvas/argProbe.said == "two words"
at 0.2 expect Canvas/argProbe.pokes == 1
at 0.3 call Canvas/argProbe.choose(1)
at 0.4 expect Canvas/argProbe.scheme == 1
)",
                              "t.script", errors);
    // errors[0] is evaluated only if the assertion fails, so the empty list of a good parse is
    // never indexed.
    ASSERT_TRUE(script) << errors[0];
    std::ostringstream out;
    EXPECT_EQ(runScript(*h.engine, *script, 1.0 / 60, out).failures, 0) << out.str();
    // The script has no expect line for music, so it is checked here.
    EXPECT_FALSE(p->music);

    // Wrong or missing arguments fail the step and say what the operation takes.
    struct Bad {
        const char* line;
        const char* why;
    } bad[] = {
        {"at 0 call Canvas/argProbe.ChangeSlider",
         "\"ChangeSlider\" takes a number: call Canvas/argProbe.ChangeSlider VALUE"},
        {"at 0 call Canvas/argProbe.ChangeSlider loud", "\"ChangeSlider\" takes a number, not loud"},
        {"at 0 call Canvas/argProbe.choose 1.5", "\"choose\" takes a whole number, not 1.5"},
        {"at 0 call Canvas/argProbe.poke 3", "\"poke\" takes no argument"},
    };
    for (const Bad& b : bad) {
        errors.clear();
        auto s = parseScript(b.line, "b.script", errors);
        // These lines must still parse: a wrong argument is found when the step runs, and it
        // counts there as exactly one failure.
        ASSERT_TRUE(s) << b.line;
        std::ostringstream o;
        EXPECT_EQ(runScript(*h.engine, *s, 1.0 / 60, o).failures, 1) << b.line;
        EXPECT_NE(o.str().find(b.why), std::string::npos) << o.str();
    }
    // The count is still 1 from the first script, so the refused "poke 3" did not run the
    // operation.
    EXPECT_EQ(p->pokes, 1);
}

TEST(OperationArgs, UiEventsPassTheirValueAndBindingsMayFixIt) {
    test::Harness h;
    auto* p = engine().create("Options")->addComponent<argProbe>();
    GameObject* sliderObject = engine().create("Volume");
    auto* slider = sliderObject->addComponent<Slider>();
    // The binding names no argument, so the operation gets the slider's new value. The check right
    // after setValue needs the event to be delivered within that call.
    slider->onValueChanged.bindings = {"Options/argProbe.ChangeSlider"};
    slider->setValue(0.4f);
    EXPECT_FLOAT_EQ(p->volume, 0.4f);

    auto* toggle = engine().create("Music")->addComponent<Toggle>();
    toggle->onValueChanged.bindings = {"Options/argProbe.setMusic"};
    // Turning it on first makes the second call a real change, whatever state the toggle starts
    // in. music starts as true, so the false must come through the binding.
    toggle->setIsOn(true);
    toggle->setIsOn(false);
    EXPECT_FALSE(p->music);

    auto* button = engine().create("Scheme2")->addComponent<Button>();
    // One click runs all three bindings: a fixed number, a fixed quoted string and an operation
    // without an argument.
    button->onClick.bindings = {"Options/argProbe.choose(2)", "Options/argProbe.say(\"picked\")",
                                "Options/argProbe.poke"};
    button->submit();
    EXPECT_EQ(p->scheme, 2);
    EXPECT_EQ(p->said, "picked");
    EXPECT_EQ(p->pokes, 1);

    // A button has no value to give: an operation that needs one refuses and says how to bind it.
    EXPECT_FALSE(invokeBinding("Options/argProbe.ChangeSlider"));
    EXPECT_TRUE(
        h.logged("UI: bound operation \"Options/argProbe.ChangeSlider\" takes a number: write "
                 "ChangeSlider(VALUE)"));
    // This is still the slider's value: the refused call did not fall back to a default of 0, as
    // findOperation does for an operation with an argument.
    EXPECT_FLOAT_EQ(p->volume, 0.4f);
}

}  // namespace
}  // namespace dusk
