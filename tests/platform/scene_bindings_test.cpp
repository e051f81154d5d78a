// UI bindings are checked when the scene loads, like fields: an unknown object,
// component or operation, or an argument the operation cannot take, is a load
// error naming the file, object, component and field, with the nearest name.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scenes/SceneFile.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Offers one operation for each argument shape used here (none, a number, a whole number) and
// records what ran, so a test can tell which binding fired and with what value.
struct menuProbe final : Behaviour {
    float volume = 1;
    int scheme = 0;
    int resumes = 0;
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        // The operations capture this, so they can be called only as long as the probe is alive.
        v.operation("gameResume", [this] { ++resumes; });
        v.operation("ChangeSlider", [this](float x) { volume = x; });
        v.operation("choose", [this](int i) { scheme = i; });
    }
};
// Registration runs during static initialisation, before any test. The string is the type name
// that scene text uses, both in "type" and inside a binding.
const TypeRegistrar<menuProbe> regMenuProbe("menuProbe");

// The bindings text is pasted in raw and has to be a complete JSON array, whereas type and field
// are put inside quotes. The tested component always ends up on Canvas/PauseMenu/Resume, which the
// expected messages rely on. The x delimiter is needed because the JSON may contain a parenthesis
// followed by a quote, as in choose(2)", which would end a plain raw string.
std::string scene(const std::string& type, const std::string& field, const std::string& bindings) {
    return R"x({"objects": [
      {"name": "GameManager", "components": [{"type": "menuProbe"}]},
      {"name": "Canvas", "children": [{"name": "PauseMenu", "children": [
        {"name": "Resume", "components": [{"type": ")x" +
           type + R"x(", "fields": {")x" + field + R"x(": )x" + bindings + R"x(}}]}]}]}]})x";
}

TEST(SceneBindings, GoodBindingsLoadAndRun) {
    test::Harness h;
    PrefabMap none;
    std::string error;
    ASSERT_TRUE(SceneFile::build(*h.engine, scene("Button", "onClick", R"x(["GameManager/menuProbe.gameResume",
        "GameManager/menuProbe.choose(2)"])x"),
                                 "Game.json", none, error))
        << error;
    auto* probe = h.engine->find("GameManager")->getComponent<menuProbe>();
    // One submit has to run both bindings in the list: the counter goes to 1 and choose receives
    // the 2 written in the binding.
    h.engine->find("Canvas/PauseMenu/Resume")->getComponent<Button>()->submit();
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_EQ(probe->scheme, 2);
    // ChangeSlider is bound without a value here and loads, because a slider's onValueChanged
    // supplies the number. The same binding on a button's onClick is refused in the table below.
    ASSERT_TRUE(SceneFile::build(*h.engine,
                                 scene("Slider", "onValueChanged", R"x(["GameManager/menuProbe.ChangeSlider"])x"),
                                 "Options.json", none, error))
        << error;
}

TEST(SceneBindings, BadBindingsAreLoadErrors) {
    struct Case {
        const char* type;
        const char* field;
        const char* bindings;
        // Compared as the whole text, so rewording a load error means updating these rows. The row
        // with a good first and a bad second binding expects "onClick[1]"; rows with a single
        // binding expect no index.
        const char* message;
    } cases[] = {
        {"Button", "onClick", R"x(["GameManagr/menuProbe.gameResume"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick": "GameManagr/menuProbe.gameResume": no object "GameManagr" (did you mean "GameManager"?))x"},
        {"Button", "onClick", R"x(["GameManager/menuProb.gameResume"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick": "GameManager/menuProb.gameResume": object "GameManager" has no component "menuProb" (did you mean "menuProbe"?))x"},
        {"Button", "onClick", R"x(["GameManager/menuProbe.gameResum"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick": "GameManager/menuProbe.gameResum": menuProbe has no operation "gameResum" (did you mean "gameResume"?))x"},
        {"Button", "onClick", R"x(["GameManager/menuProbe.gameResume", "GameManager.gameResume"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick[1]": "GameManager.gameResume" is not of the form Object/componentType.operation ("Canvas/Shop/shopManager.buyMotor"))x"},
        {"Button", "onClick", R"x(["GameManager/menuProbe.ChangeSlider"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick": "GameManager/menuProbe.ChangeSlider": ChangeSlider takes a number: write ChangeSlider(VALUE))x"},
        {"Button", "onClick", R"x(["GameManager/menuProbe.choose(high)"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick": "GameManager/menuProbe.choose(high)": choose takes a whole number, not high)x"},
        {"Button", "onClick", R"x(["GameManager/menuProbe.gameResume(1)"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onClick": "GameManager/menuProbe.gameResume(1)": gameResume takes no argument)x"},
        {"Toggle", "onValueChanged", R"x(["GameManager/menuProbe.gameResme"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Toggle", field "onValueChanged": "GameManager/menuProbe.gameResme": menuProbe has no operation "gameResme" (did you mean "gameResume"?))x"},
        {"Button", "onPointerEnter", R"x(["Canvas/PauseMenu/Resum/Button.press"])x",
         R"x(Game.json: object "Canvas/PauseMenu/Resume", component "Button", field "onPointerEnter": "Canvas/PauseMenu/Resum/Button.press": no object "Canvas/PauseMenu/Resum" (did you mean "Canvas/PauseMenu/Resume"?))x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bindings);
        // A fresh engine per row keeps objects from one row from resolving a name, or being
        // suggested as the nearest one, in the next.
        test::Harness h;
        PrefabMap none;
        std::string error;
        EXPECT_FALSE(SceneFile::build(*h.engine, scene(c.type, c.field, c.bindings), "Game.json", none, error));
        EXPECT_EQ(error, c.message);
        // GameManager itself is valid in these rows, so its absence shows that the good parts are
        // dropped along with the bad binding.
        EXPECT_EQ(h.engine->find("GameManager"), nullptr) << "nothing of the scene stays";
    }
}

}  // namespace
}  // namespace dusk
