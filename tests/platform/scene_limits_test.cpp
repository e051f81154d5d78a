// What a scene file may hold: unique names among siblings, each JSON key once,
// objects 64 deep below a root, 20000 objects; each refusal names the object.
#include <gtest/gtest.h>

#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/SceneFile.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Feeds SceneFile::build small scene texts that break one limit at a time and checks the words of
// the refusal. A table row pairs a scene with the text its message must hold, and refuses() runs
// the row against a new harness, so no case sees objects left by another. chain() and pathTo()
// belong together: the first writes a deep scene, the second the object path the message should
// then give. Where a limit is tested, a scene that stays within it is tried as well, so a build
// that refused too much would also fail.
struct Refusal {
    const char* name;
    std::string scene;
    std::string message;
};

// True when three things hold at once: the build failed, its message contains the given text, and
// the engine has no root objects. The last one matters because a failed build must leave nothing
// behind. The error is handed back so that the caller can print what was really said.
bool refuses(const std::string& scene, const PrefabMap& prefabs, const std::string& message, std::string& error,
             SceneBuildLimits limits = {}) {
    test::Harness h;
    // Cleared so that text from an earlier call with the same string cannot satisfy the search
    // below.
    error.clear();
    const bool built = SceneFile::build(*h.engine, scene, "s.json", prefabs, error, nullptr, limits);
    return !built && error.find(message) != std::string::npos && h.engine->roots().empty();
}

TEST(SceneLimits, SiblingsWithOneNameAreRefusedNamingBoth) {
    PrefabMap prefabs;
    prefabs.prefabs["Tile"] = R"({"name": "Tile", "children": [{"name": "Edge"}]})";
    prefabs.prefabs["Twins"] = R"({"name": "Twins", "children": [{"name": "A"}, {"name": "A"}]})";
    // The indexes in the messages are positions in the JSON array, from 0. In the first row Player
    // stands at 0 and 2 with Cabin between them, so the check must cover all siblings, not just
    // neighbours. An instance counts under its final name, which is why Tile2 clashes with a plain
    // object. The Twins row has a single root, so its clash can come only from the prefab text.
    const Refusal cases[] = {
        {"two roots", R"({"objects": [{"name": "Player"}, {"name": "Cabin"}, {"name": "Player"}]})",
         R"(s.json: object "Player": two objects named "Player" under the scene root: objects[0] and objects[2])"},
        {"two children", R"({"objects": [{"name": "Farm", "children": [{"name": "Plot"}, {"name": "Plot"}]}]})",
         R"(object "Farm/Plot": two objects named "Plot" under "Farm": children[0] and children[1])"},
        {"an instance named like a sibling", R"({"objects": [{"name": "Tile2"}, {"prefab": "Tile", "name": "Tile2"}]})",
         R"(two objects named "Tile2" under the scene root: objects[0] and objects[1])"},
        {"two instances keeping the prefab's name", R"({"objects": [{"prefab": "Tile"}, {"prefab": "Tile"}]})",
         R"(two objects named "Tile" under the scene root)"},
        {"inside a prefab", R"({"objects": [{"prefab": "Twins"}]})",
         R"(prefab Twins: object "Twins/A": two objects named "A" under "Twins")"},
    };
    for (const Refusal& c : cases) {
        std::string error;
        EXPECT_TRUE(refuses(c.scene, prefabs, c.message, error)) << c.name << "\n" << error;
    }
    // The same names under different parents are fine, and so are renamed instances.
    test::Harness h;
    std::string error;
    // Both Tile instances also bring their own Edge child, which is allowed because one sits under
    // T1 and the other under T2.
    EXPECT_TRUE(SceneFile::build(*h.engine,
                                 R"({"objects": [{"name": "A", "children": [{"name": "X"}]},
                                                 {"name": "B", "children": [{"name": "X"}]},
                                                 {"prefab": "Tile", "name": "T1"}, {"prefab": "Tile", "name": "T2"}]})",
                                 "s.json", prefabs, error))
        << error;
}

TEST(SceneLimits, AKeyTwiceInOneObjectIsAnErrorEverywhere) {
    PrefabMap none;
    // The object path in the message is made of the names read so far: Farm, then Well, gives
    // "Farm/Well" although the repeated key sits deeper, in the fields. The top key has no object
    // around it, so its message ends without a path.
    const Refusal cases[] = {
        {"object key", R"({"objects": [{"name": "Lamp", "tag": "a", "tag": "b"}]})",
         R"(s.json: bad JSON: key "tag" twice in one object inside object "Lamp")"},
        {"top key", R"({"objects": [], "objects": [{"name": "X"}]})", R"(s.json: bad JSON: key "objects" twice)"},
        {"field", R"({"objects": [{"name": "Farm", "children": [{"name": "Well", "components": [
              {"type": "Transform2", "fields": {"a": 1, "a": 2}}]}]}]})",
         R"(key "a" twice in one object inside object "Farm/Well")"},
    };
    for (const Refusal& c : cases) {
        std::string error;
        EXPECT_TRUE(refuses(c.scene, none, c.message, error)) << c.name << "\n" << error;
    }
    std::string error;
    AdConfig ads;
    // Ads settings and animator controllers must refuse a repeated key too. The ads text is
    // compared whole, while for the controller it is enough that the key is named somewhere in the
    // message.
    EXPECT_FALSE(AdConfig::parse(R"({"enabled": false, "enabled": true})", ads, error));
    EXPECT_EQ(error, R"(key "enabled" twice in one object)");
    EXPECT_EQ(AnimatorController::fromJson(R"({"defaultState": "a", "defaultState": "b"})", "c", "c.json", error),
              nullptr);
    EXPECT_NE(error.find(R"(key "defaultState" twice in one object)"), std::string::npos) << error;
    // Called directly, the parser reports a repeated key by throwing, even when both values are
    // equal as here, and it uses the same exception type as for nesting.
    EXPECT_THROW(parseJson(R"({"k": {"x": 1, "x": 1}})"), JsonTooDeep);
}

// A chain of objects `levels` deep below one root; the deepest holds a field value nested `fieldDepth` deep.
std::string chain(int levels, int fieldDepth) {
    // chain(1, 2) gives {"objects": [{"name": "L0", "children": [{"name": "L1", "components":
    // [{"type": "NoSuchType", "fields": {"grid": [[]]}}]}]}]}. The loop runs to levels inclusive,
    // so there are levels + 1 objects, the root being level 0.
    std::string open, close;
    for (int i = 0; i <= levels; ++i) {
        open += R"({"name": "L)" + std::to_string(i) + "\"";
        if (i < levels) {
            open += R"(, "children": [)";
            // One closing pair for each object that has children; the deepest object closes itself
            // in the other branch.
            close = "]}" + close;
        } else {
            // The unknown type makes even a scene of legal depth fail, but with a message that
            // shows the depth checks were passed.
            open += R"(, "components": [{"type": "NoSuchType", "fields": {"grid": )" + std::string(fieldDepth, '[') +
                    std::string(fieldDepth, ']') + "}}]}";
        }
    }
    return R"({"objects": [)" + open + close + "]}";
}

std::string pathTo(int levels) {
    std::string p;
    // pathTo(2) is "L0/L1/L2": the slash goes before each name except the first.
    for (int i = 0; i <= levels; ++i) p += (i ? "/L" : "L") + std::to_string(i);
    return p;
}

TEST(SceneLimits, ObjectsSixtyFourDeepLoadAndDeeperOnesAreNamed) {
    PrefabMap none;
    const int limit = SceneBuildLimits{}.maxDepth;
    // Stops the test if the default changes, because an expected message below spells out 64.
    ASSERT_EQ(limit, 64);
    std::string error;
    // Objects as deep as the limit reach the component check: the JSON cap does not trip first.
    EXPECT_TRUE(refuses(chain(limit, 8), none, R"(object ")" + pathTo(limit) + R"(": unknown component type)", error))
        << error;
    // One level more than allowed, 65 below the root, must give the message about objects and not
    // the one about JSON nesting.
    EXPECT_TRUE(refuses(chain(limit + 1, 1), none,
                        R"(object ")" + pathTo(limit + 1) + R"(": objects nested deeper than 64 levels)", error))
        << error;
    // Values nested too deep inside a deep object name that object.
    EXPECT_TRUE(refuses(chain(limit, kFieldJsonDepth + 4), none,
                        "nested deeper than " + std::to_string(sceneJsonDepth(limit)) + R"( levels inside object ")" +
                            pathTo(limit) + "\"",
                        error))
        << error;
    // Far deeper objects are named by the JSON cap, with the path of names that far.
    EXPECT_TRUE(refuses(chain(200, 1), none, R"( levels inside object "L0/L1/L2/)", error)) << error;
}

TEST(SceneLimits, AnOversizeSceneIsRefusedBeforeTheRestIsRead) {
    PrefabMap none;
    SceneBuildLimits limits;
    limits.maxObjects = 1000;
    std::string objects;
    // Runs to 1000 inclusive, so it writes 1001 objects, O0 to O1000. The names differ because a
    // repeated one would be refused for another reason.
    for (int i = 0; i <= 1000; ++i) objects += (i ? ",{\"name\": \"O" : "{\"name\": \"O") + std::to_string(i) + "\"}";
    std::string error;
    // The text after the one object too many is not even JSON: the parser never got there.
    EXPECT_TRUE(refuses(R"({"objects": [)" + objects + ", this is not json", none,
                        "s.json: more than 1000 objects in one scene", error, limits))
        << error;
    // Exactly at the limit loads.
    objects = objects.substr(0, objects.rfind(",{"));
    test::Harness h;
    EXPECT_TRUE(
        SceneFile::build(*h.engine, R"({"objects": [)" + objects + "]}", "s.json", none, error, nullptr, limits))
        << error;
    // The text was cut at its last ",{", which drops O1000 and leaves O0 to O999, exactly 1000
    // objects. The limit is therefore inclusive.
    EXPECT_EQ(h.engine->roots().size(), 1000u) << error;
}

}  // namespace
}  // namespace dusk
