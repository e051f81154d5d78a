// One rule for a reference the scene left empty or whose object was destroyed:
// using it does nothing and logs one line naming the object path, the component
// and the field, once however often it is used.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/Harness.h"

namespace dusk {
namespace {

struct lamp final : Component {
    float intensity = 1;
    void reflect(FieldVisitor& v) override {
        Component::reflect(v);
        v("intensity", intensity);
    }
};
const TypeRegistrar<lamp> regLamp("lamp");

struct lampSwitch final : Behaviour {
    Ref<lamp> porchLamp;
    Ref<GameObject> door;
    std::vector<Ref<lamp>> gateLamps;
    int mode = 0;  // 0 porch lamp, 1 door, 2 the second gate lamp, 3 a hand-written report
    void update() override {
        if (mode == 0) porchLamp->intensity = 0.5f;
        if (mode == 1) door->setActive(false);
        if (mode == 2) gateLamps[1]->intensity = 2;
        if (mode == 3 && !porchLamp) reportEmptyRef(typeid(lamp));
    }
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("porchLamp", porchLamp);
        v("door", door);
        v("gateLamps", gateLamps);
    }
};
const TypeRegistrar<lampSwitch> regLampSwitch("lampSwitch");

std::vector<std::string> linesWith(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : LogSink::lines())
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

TEST(MissingReference, OneLineNamesObjectComponentAndField) {
    struct Case {
        int mode;
        bool destroyTarget;
        const char* line;
    } cases[] = {
        {0, false,
         "object \"Cabin/Switch\", component \"lampSwitch\", field \"porchLamp\": the reference (lamp) is empty: "
         "nothing set in the scene, or its object was destroyed; ignored"},
        {0, true,
         "object \"Cabin/Switch\", component \"lampSwitch\", field \"porchLamp\": the reference (lamp) is empty: "
         "nothing set in the scene, or its object was destroyed; ignored"},
        {1, false,
         "object \"Cabin/Switch\", component \"lampSwitch\", field \"door\": the reference (GameObject) is empty: "
         "nothing set in the scene, or its object was destroyed; ignored"},
        {2, true,
         "object \"Cabin/Switch\", component \"lampSwitch\", field \"gateLamps[1]\": the reference (lamp) is empty: "
         "nothing set in the scene, or its object was destroyed; ignored"},
        {3, false,
         "object \"Cabin/Switch\", component \"lampSwitch\", field \"porchLamp\": the reference (lamp) is empty: "
         "nothing set in the scene, or its object was destroyed; ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::Harness h;
        GameObject* cabin = h.engine->create("Cabin");
        auto* sw = h.engine->create("Switch", cabin)->addComponent<lampSwitch>();
        sw->mode = c.mode;
        GameObject* porch = h.engine->create("Porch");
        auto* porchLamp = porch->addComponent<lamp>();
        auto* gate2 = h.engine->create("Gate2")->addComponent<lamp>();
        sw->gateLamps = {Ref<lamp>(porchLamp), Ref<lamp>(gate2)};
        if (c.destroyTarget) {
            sw->porchLamp = porchLamp;
            h.engine->destroy(c.mode == 2 ? gate2->gameObject() : porch);
        }
        // A use every frame for a second: one line, and the game goes on.
        h.run(1);
        EXPECT_EQ(linesWith("the reference"), std::vector<std::string>{c.line});
        if (!c.destroyTarget) {
            EXPECT_FLOAT_EQ(porchLamp->intensity, 1) << "the use touched nothing real";
        }
        EXPECT_TRUE(cabin->activeSelf());
    }
}

TEST(MissingReference, TypesReadAsWrittenInCode) {
    EXPECT_EQ(readableTypeName(typeid(lampSwitch)), "lampSwitch");
    EXPECT_EQ(readableTypeName(typeid(GameObject)), "GameObject");
    // Outside any behaviour the line still says what was used, without a mangled name.
    test::Harness h;
    reportEmptyRef(typeid(lamp));
    EXPECT_TRUE(h.logged("an empty reference to lamp was used; ignored"));
}

}  // namespace
}  // namespace dusk
