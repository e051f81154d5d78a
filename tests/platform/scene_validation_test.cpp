// Each way a scene file can be wrong gives one message naming the file, the
// object path, the component and the field, what was expected and the
// nearest existing name.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/NearestName.h"
#include "platform/scenes/SceneFile.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Builds scenes that are each wrong in one way and checks that the single message says where the
// fault is and what was meant. Two probe components, registered under their own names, and a font
// asset give the scene texts something real to refer to, with fields of many value kinds.
// sceneWith() wraps a fields object into a fixed scene, so the field cases share one object path.
// The later tests look at prefab folders, scene files on disk, prefabs that multiply, and the name
// search behind the suggestions.
struct ValidationFont final : Asset {
    static constexpr AssetKind assetKind = AssetKind::Font;
    using Asset::Asset;
    AssetKind kind() const override { return assetKind; }
};

// Has a field for each kind of value the cases get wrong: whole number, real, bool, vector,
// colour, string, references, asset and list. The strings given in reflect() are the keys a scene
// file uses and the names the messages print, so renaming one breaks the expected texts below.
struct lanternProbe final : Behaviour {
    int oilLevel = 0;
    float burnRate = 1;
    bool lit = false;
    Vec3 offset;
    Color glow;
    std::string label;
    Ref<GameObject> holder;
    // The cases write this reference in three ways: a path ending in the component name, an object
    // with "object" and "component" keys, or an object path alone. With the path alone, the object
    // must carry a lanternProbe.
    Ref<lanternProbe> twin;
    const ValidationFont* font = nullptr;
    // An element at fault is named by its index from 0: in [1, 2, "x"] the message speaks of
    // levels[2].
    std::vector<int> levels;
    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        v("oilLevel", oilLevel);
        v("burnRate", burnRate);
        v("lit", lit);
        v("offset", offset);
        v("glow", glow);
        v("label", label);
        v("holder", holder);
        v("twin", twin);
        v("font", font);
        v("levels", levels);
    }
};
// A namespace-scope object, so the type is registered before the tests run and scene texts can
// name it.
const TypeRegistrar<lanternProbe> regLantern("lanternProbe");
// Real and registered but unrelated to lanternProbe. It sits on the same Lantern object, so a
// reference to it finds a component and then fails on the type, not on a missing name.
struct oilGaugeProbe final : Component {};
const TypeRegistrar<oilGaugeProbe> regGauge("oilGaugeProbe");

// A scene with one lantern object "Shed/Lantern" whose fields come from the case.
std::string sceneWith(const std::string& fields, const std::string& extraObjects = "") {
    // The fields text goes in as it is and must be a whole JSON object with its braces: {"lit": 1}
    // ends up as "fields": {"lit": 1}. Player and Shed/Lantern are there for the reference cases,
    // whose misspelt paths need a near neighbour to suggest.
    return R"({"objects": [{"name": "Player"}, {"name": "Shed", "children": [{"name": "Lantern", "components": [
      {"type": "lanternProbe", "fields": )" +
           fields + R"(}, {"type": "oilGaugeProbe"}]}]})" + extraObjects + "]}";
}

// All fragments must occur in the one message, in whatever order. Splitting them leaves room for
// wording that a case does not want to fix, such as the parser's own text after "bad JSON".
struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> fragments;
};

TEST(SceneValidation, EachBrokenSnippetGivesItsMessage) {
    // Added before the builds so that "serifBlod" has a font name close enough to be suggested.
    Assets::add(std::make_unique<ValidationFont>("serifBold"));
    // The start shared by the field messages, in the order file, object, component, field. Scenes
    // that do not come from sceneWith() spell out their own place.
    const std::string at = "scene.json: object \"Shed/Lantern\", component \"lanternProbe\", field ";
    // Two number cases turn on the range of the C++ field and not on the JSON: 3000000000 is a
    // whole number but above 2147483647, the largest 32-bit int, and 1e300 fits a double but not a
    // float, which ends near 3.4e38. The number 1 for a bool is refused rather than converted.
    const std::vector<Case> cases = {
        {"bad JSON", R"({"objects": [{"name": "A",}]})", {"scene.json: bad JSON: ", "line 1"}},
        {"not an object at the top", "[1, 2]", {"scene.json: expected {\"objects\""}},
        {"unknown top key", R"({"objets": []})", {"unknown scene key \"objets\" (did you mean \"objects\"?)"}},
        {"object without a name", R"({"objects": [{"tag": "Player"}]})", {"object \"objects[0]\"", "needs \"name\""}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         {"object \"A\"", "unknown object key \"postion\" (did you mean \"position\"?)"}},
        {"bad transform",
         R"({"objects": [{"name": "A", "scale": [1, 2]}]})",
         {"object \"A\"", "\"scale\": expected [x, y, z]"}},
        {"slash in a name", R"({"objects": [{"name": "A/B"}]})", {"cannot contain '/'"}},
        {"unknown component type",
         R"({"objects": [{"name": "A", "components": [{"type": "lanternProbee"}]}]})",
         {"scene.json: object \"A\": unknown component type \"lanternProbee\" (did you mean \"lanternProbe\"?)"}},
        {"unknown field",
         sceneWith(R"({"oilLevl": 3})"),
         {at + "\"oilLevl\": unknown field (did you mean \"oilLevel\"?)"}},
        {"string for a whole number",
         sceneWith(R"({"oilLevel": "three"})"),
         {at + "\"oilLevel\": expected a whole number, got \"three\""}},
        {"real for a whole number", sceneWith(R"({"oilLevel": 2.5})"), {at + "\"oilLevel\": expected a whole number"}},
        {"whole number out of range",
         sceneWith(R"({"oilLevel": 3000000000})"),
         {at + "\"oilLevel\": whole number out of range"}},
        {"number for a bool", sceneWith(R"({"lit": 1})"), {at + "\"lit\": expected true or false, got 1"}},
        {"real out of range", sceneWith(R"({"burnRate": 1e300})"), {at + "\"burnRate\": number out of range"}},
        {"short vector", sceneWith(R"({"offset": [1, 2]})"), {at + "\"offset\": expected [x, y, z], got [1,2]"}},
        {"bad colour", sceneWith(R"({"glow": "#12345g"})"), {at + "\"glow\": bad colour \"#12345g\""}},
        {"number for a string", sceneWith(R"({"label": 4})"), {at + "\"label\": expected a string"}},
        {"missing object",
         sceneWith(R"({"holder": "Playr"})"),
         {at + "\"holder\": no object \"Playr\" (did you mean \"Player\"?)"}},
        {"missing nested object",
         sceneWith(R"({"holder": "Shed/Lanter"})"),
         {at + "\"holder\": no object \"Shed/Lanter\" (did you mean \"Shed/Lantern\"?)"}},
        {"missing component on an object",
         sceneWith(R"({"twin": "Shed/Lantern/lanternProb"})"),
         {at + "\"twin\": object \"Shed/Lantern\" has no component \"lanternProb\" (did you mean \"lanternProbe\"?)"}},
        {"component of the wrong type",
         sceneWith(R"({"twin": {"object": "Shed/Lantern", "component": "oilGaugeProbe"}})"),
         {at + "\"twin\": component \"oilGaugeProbe\" is not a lanternProbe"}},
        {"object without the component",
         sceneWith(R"({"twin": "Player"})"),
         {at + "\"twin\": object \"Player\" has no lanternProbe component"}},
        {"missing asset",
         sceneWith(R"({"font": "serifBlod"})"),
         {at + "\"font\": no font named \"serifBlod\" (did you mean \"serifBold\"?)"}},
        {"bad list element", sceneWith(R"({"levels": [1, 2, "x"]})"), {at + "\"levels[2]\": expected a whole number"}},
        {"missing prefab",
         R"({"objects": [{"prefab": "Lantrn"}]})",
         {"no prefab \"Lantrn\" (did you mean \"Lantern\"?)"}},
        {"prefab cycle", R"({"objects": [{"prefab": "LoopA"}]})", {"prefab cycle: LoopA -> LoopB -> LoopA"}},
        {"prefab that contains itself",
         R"({"objects": [{"prefab": "Selfish"}]})",
         {"prefab cycle: Selfish -> Selfish"}},
        {"bad JSON in a prefab", R"({"objects": [{"prefab": "Broken"}]})", {"prefab Broken: bad JSON"}},
        {"override of a missing object",
         R"({"objects": [{"prefab": "Lantern", "overrides": [{"path": "Wick", "active": false}]}]})",
         {"prefab \"Lantern\" has no object \"Wick\" (did you mean \"Wik\"?)"}},
        {"override of a missing component",
         R"({"objects": [{"prefab": "Lantern", "overrides": [{"component": "lanternProbee", "fields": {}}]}]})",
         {"no component \"lanternProbee\"", "(did you mean \"lanternProbe\"?)"}},
        {"override of an unknown field",
         R"({"objects": [{"prefab": "Lantern", "overrides": [{"component": "lanternProbe", "fields": {"lti": true}}]}]})",
         {"scene.json: object \"Lantern\", component \"lanternProbe\", field \"lti\": unknown field (did you mean "
          "\"lit\"?)"}},
        {"overrides without a prefab",
         R"({"objects": [{"name": "A", "overrides": []}]})",
         {"\"overrides\" needs \"prefab\""}},
    };
    PrefabMap prefabs;
    // The child is called Wik so that an override for "Wick" misses it by one letter. The root
    // carries a lanternProbe for the overrides that name a component or field wrongly.
    prefabs.prefabs["Lantern"] =
        R"({"name": "Lantern", "components": [{"type": "lanternProbe", "fields": {"lit": true}}],
                                     "children": [{"name": "Wik"}]})";
    // LoopA holds LoopB, which holds LoopA again; without a check for prefabs already being
    // opened, building either would not end. The message lists the chain up to the repeated name.
    prefabs.prefabs["LoopA"] = R"({"name": "A", "children": [{"prefab": "LoopB"}]})";
    prefabs.prefabs["LoopB"] = R"({"name": "B", "children": [{"prefab": "LoopA"}]})";
    // The shortest cycle: the root of the prefab is itself an instance of that prefab.
    prefabs.prefabs["Selfish"] = R"({"prefab": "Selfish"})";
    // Cut off in the middle of a value. It is in the map for all the cases, so a build that does
    // not use it must not report it in place of its own fault.
    prefabs.prefabs["Broken"] = R"({"name": )";
    for (const Case& c : cases) {
        // A new engine for each case, so the check for empty roots below speaks of this build
        // alone.
        test::Harness h;
        std::string error;
        EXPECT_FALSE(SceneFile::build(*h.engine, c.text, "scene.json", prefabs, error)) << c.name;
        for (const std::string& f : c.fragments)
            EXPECT_NE(error.find(f), std::string::npos) << c.name << "\n  message: " << error << "\n  wanted:  " << f;
        // Holds for the JSON parser's text too, which is passed on inside the message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": one line";
        EXPECT_TRUE(h.engine->roots().empty()) << c.name << ": nothing half-built";
    }
}

TEST(SceneValidation, ErrorsInsidePrefabsNameThePrefabFile) {
    test::TempDir dir;
    // An ofstream creates a file but not the folders above it, so the folder has to come first.
    std::filesystem::create_directories(dir.path() / "prefabs");
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
    // is complete before the prefab folder is read.
    std::ofstream(dir.path() / "prefabs" / "Gate.json")
        << R"({"name": "Gate", "components": [{"type": "lanternProbe", "fields": {"holder": "./Hinge"}}]})";
    PrefabDirectory prefabs(dir.path() / "prefabs");
    test::Harness h;
    std::string error;
    // The instance is renamed to Gate1. The message must then combine two sources: the prefab's
    // file, where the bad reference is written, and the instance's name, under which the object
    // would stand in the scene.
    EXPECT_FALSE(SceneFile::build(*h.engine, R"({"objects": [{"prefab": "Gate", "name": "Gate1"}]})", "scene.json",
                                  prefabs, error));
    EXPECT_NE(error.find("prefabs/Gate.json: object \"Gate1\", component \"lanternProbe\", field \"holder\": no object "
                         "\"./Hinge\""),
              std::string::npos)
        << error;
    // Prefab names cannot climb out of the folder.
    EXPECT_FALSE(prefabs.text("../prefabs/Gate").has_value());
    // The refused name above leads back to this same existing file, so it was turned down for its
    // form and not because nothing was there. The plain name shows that the file can be read.
    EXPECT_TRUE(prefabs.text("Gate").has_value());
}

TEST(SceneValidation, MissingSceneFileSuggestsTheNearestScene) {
    test::TempDir dir;
    // The suggestion comes from the files beside the missing one and is given without its
    // extension: Gmae.json leads to "Game".
    std::ofstream(dir.path() / "Game.json") << R"({"objects": []})";
    test::Harness h;
    PrefabMap none;
    std::string error;
    EXPECT_FALSE(SceneFile::buildFile(*h.engine, dir.path() / "Gmae.json", none, error));
    EXPECT_NE(error.find("Gmae.json: no such scene file (did you mean \"Game\"?)"), std::string::npos) << error;
}

TEST(SceneValidation, HugePrefabFanOutIsRefused) {
    PrefabMap prefabs;
    // Each level holds ten of the next: 10^6 objects if nothing stopped it.
    for (int i = 0; i < 6; ++i) {
        // L0 holds ten L1, each of those ten L2, and so on down to the leaf L6. The instances are
        // renamed C0 to C9 because siblings with one name would be refused first, and the object
        // limit would not be reached.
        std::string children;
        for (int k = 0; k < 10; ++k)
            children += std::string(k ? "," : "") + R"({"prefab": "L)" + std::to_string(i + 1) + R"(", "name": "C)" +
                        std::to_string(k) + "\"}";
        prefabs.prefabs["L" + std::to_string(i)] = R"({"name": "N", "children": [)" + children + "]}";
    }
    prefabs.prefabs["L6"] = R"({"name": "Leaf"})";
    test::Harness h;
    std::string error;
    SceneBuildLimits limits;
    // Three full levels make 1 + 10 + 100 = 111 objects and the next adds 1000, so 500 is passed
    // early. The prefab texts stay short throughout, so the limit has to count the objects that
    // instances expand to, not the text.
    limits.maxObjects = 500;
    EXPECT_FALSE(SceneFile::build(*h.engine, R"({"objects": [{"prefab": "L0"}]})", "scene.json", prefabs, error,
                                  nullptr, limits));
    EXPECT_NE(error.find("more than 500 objects"), std::string::npos) << error;
    EXPECT_TRUE(h.engine->roots().empty());
}

TEST(NearestName, SuggestsOnlyCloseNames) {
    const std::vector<std::string> names = {"playerController", "moneyCount", "shopManager"};
    // Two differences are still close enough: a small c for C, and one l missing. The result is
    // the name as it stands in the list, not as it was typed.
    EXPECT_EQ(closestName("playercontroler", names), "playerController");
    EXPECT_EQ(closestName("monyCount", names), "moneyCount");
    EXPECT_EQ(closestName("xyz", names), "");
    // The text begins with a space, so it can be put straight after a message.
    EXPECT_EQ(didYouMean("shopManger", names), " (did you mean \"shopManager\"?)");
    // Three edits: k to s, e to i, and a g added at the end.
    EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

}  // namespace
}  // namespace dusk
