// Scene files: every field kind through load and dump, prefabs and their
// overrides, whole-or-nothing loading, and the scene files the game ships.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/FieldJson.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "platform/scenes/StateDump.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// A font with nothing but a name, which is enough for fields to refer to it and for dumps to write
// it back.
struct ProbeFont final : Asset {
    static constexpr AssetKind assetKind = AssetKind::Font;
    using Asset::Asset;
    // Returns the static constant, so the kind known from the type and the kind reported at run
    // time can't drift apart.
    AssetKind kind() const override { return assetKind; }
};

// A test-only behaviour with one field of every kind the loader knows.
struct SceneProbe final : Behaviour {
    // Flag, count and speed start with values that differ from those in kEveryKind, so a field the
    // loader skipped shows up in the comparison.
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset;
    Vec3 target;
    Color tint;
    Ref<GameObject> other;
    Ref<SceneProbe> peer;
    // Not owned: the fonts are handed to Assets in addFonts, and the field merely points at one.
    const ProbeFont* font = nullptr;
    std::vector<bool> flags;
    std::vector<int> counts;
    std::vector<float> speeds;
    std::vector<std::string> labels;
    std::vector<Vec2> offsets;
    std::vector<Vec3> targets;
    std::vector<Color> tints;
    std::vector<Ref<GameObject>> others;
    std::vector<Ref<SceneProbe>> peers;
    std::vector<const ProbeFont*> fonts;

    // What awake saw, to show it runs after every field and reference is set.
    static inline std::vector<std::string> awakeSaw;
    // Writes the object's own path and the path of its "other", or "-" when that is unset; "A:B"
    // means A woke with its reference to B in place. The list is static and shared by every probe,
    // so tests have to clear it first.
    void awake() override { awakeSaw.push_back(gameObject()->path() + ":" + (other ? other->path() : "-")); }

    void reflect(FieldVisitor& v) override {
        // The expected dump contains "enabled", which none of the calls below report; it comes
        // from the base class.
        Behaviour::reflect(v);
        // The string is the key in scene files and dumps alike, as loading and dumping share this
        // one function. The variable can be renamed freely, the string can't.
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("target", target);
        v("tint", tint);
        v("other", other);
        v("peer", peer);
        v("font", font);
        v("flags", flags);
        v("counts", counts);
        v("speeds", speeds);
        v("labels", labels);
        v("offsets", offsets);
        v("targets", targets);
        v("tints", tints);
        v("others", others);
        v("peers", peers);
        v("fonts", fonts);
        // An operation isn't a field: "bump" has no entry in the expected dump.
        v.operation("bump", [this] { count += 10; });
    }
};
const TypeRegistrar<SceneProbe> regProbe("SceneProbe");

// Has no fields and derives straight from Component, for places where only the presence of a
// component matters.
struct SceneMarker final : Component {};
const TypeRegistrar<SceneMarker> regMarker("SceneMarker");

// Assets is reached through static calls rather than through a harness, so these fonts don't
// belong to any one test's engine. It has to run before a scene that names them is built.
void addFonts() {
    Assets::add(std::make_unique<ProbeFont>("probeSerif"));
    Assets::add(std::make_unique<ProbeFont>("probeMono"));
}

class SceneFileTest : public ::testing::Test {
protected:
    // gtest makes a new fixture, and so a new engine and prefab map, for each test. The awake
    // record is static and would otherwise carry over.
    void SetUp() override {
        addFonts();
        SceneProbe::awakeSaw.clear();
    }
    bool build(const std::string& text, std::string& error) {
        return SceneFile::build(*h.engine, text, "test.json", prefabs, error);
    }
    // A failed ASSERT returns from this function only; the calling test carries on, so tests still
    // check the pointers they look up.
    void buildOk(const std::string& text) {
        std::string error;
        ASSERT_TRUE(build(text, error)) << error;
    }
    // Gives null both when the path finds no object and when the object has no SceneProbe.
    SceneProbe* probe(const char* path) {
        GameObject* o = h.engine->find(path);
        return o ? o->getComponent<SceneProbe>() : nullptr;
    }
    test::Harness h;
    // Fill this before calling build, which passes it on as the source of prefab names.
    PrefabMap prefabs;
};

// Player comes first but refers to Ground and Ground/Tile, which appear later, so references can't
// be resolved while objects are still being read. A component reference is the object's path plus
// the type name, as in "Ground/SceneProbe". Lists may hold null, and a colour may be an array or a
// hex string.
const char* kEveryKind = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "SceneProbe", "fields": {
     "enabled": false, "flag": true, "count": -7, "speed": 2.5, "label": "crow \"says\" hi",
     "offset": [0.25, -1], "target": [1, 2, 3], "tint": [1, 0.5, 0, 0.75],
     "other": "Ground/Tile", "peer": "Ground/SceneProbe", "font": "probeSerif",
     "flags": [true, false, true], "counts": [1, 2, 3], "speeds": [0.5, 1.5],
     "labels": ["a", ""], "offsets": [[1, 2]], "targets": [[1, 2, 3], [4, 5, 6]],
     "tints": [[0, 0, 0, 1]], "others": ["Player", null, "Ground"], "peers": ["Ground/SceneProbe", null],
     "fonts": ["probeMono", null, "probeSerif"]}}],
   "children": [{"name": "Eyes", "active": false}]},
  {"name": "Ground", "components": [{"type": "SceneProbe", "fields": {"tint": "#ff8000", "other": null}}],
   "children": [{"name": "Tile", "components": [{"type": "SceneMarker"}]}]}
]})";

TEST_F(SceneFileTest, EveryFieldKindRoundTripsThroughLoadAndDump) {
    buildOk(kEveryKind);
    SceneProbe* p = probe("Player");
    ASSERT_NE(p, nullptr);
    const Json expected = Json::parse(R"({
     "enabled": false, "flag": true, "count": -7, "speed": 2.5, "label": "crow \"says\" hi",
     "offset": [0.25, -1.0], "target": [1.0, 2.0, 3.0], "tint": [1.0, 0.5, 0.0, 0.75],
     "other": "Ground/Tile", "peer": "Ground/SceneProbe", "font": "probeSerif",
     "flags": [true, false, true], "counts": [1, 2, 3], "speeds": [0.5, 1.5],
     "labels": ["a", ""], "offsets": [[1.0, 2.0]], "targets": [[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]],
     "tints": [[0.0, 0.0, 0.0, 1.0]], "others": ["Player", null, "Ground"], "peers": ["Ground/SceneProbe", null],
     "fonts": ["probeMono", null, "probeSerif"]})");
    // The comparison covers the whole object, so a new field in SceneProbe needs an entry in
    // expected as well.
    EXPECT_EQ(readFields(*p), expected);
    // The values really are in the fields, not just echoed.
    EXPECT_EQ(p->peer.get(), probe("Ground"));
    EXPECT_EQ(p->other.get(), h.engine->find("Ground/Tile"));
    EXPECT_EQ(p->fonts[0], Assets::find<ProbeFont>("probeMono"));
    EXPECT_FALSE(p->enabled());
    // The hex form fills the same field as the array form: 0x80 is 128, and the alpha left out
    // becomes 1.
    EXPECT_EQ(probe("Ground")->tint, Color(1, 128 / 255.0f, 0, 1));

    // The dump of the whole scene carries objects, transforms and shown state.
    const Json state = dumpState(*h.engine);
    // Only root objects are listed here; Eyes and Tile sit under "children" of their parents.
    ASSERT_EQ(state["objects"].size(), 2u);
    const Json& player = state["objects"][0];
    EXPECT_EQ(player["tag"], "Player");
    EXPECT_EQ(player["position"], Json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(player["rotation"], Json::parse("[0.0, 90.0, 0.0]"));
    EXPECT_EQ(player["scale"], Json::parse("[2.0, 2.0, 2.0]"));
    EXPECT_EQ(player["children"][0]["shown"], false);
    EXPECT_EQ(player["components"][0]["type"], "SceneProbe");
    EXPECT_EQ(player["components"][0]["fields"], expected);
    // Dumps are the same text every time.
    EXPECT_EQ(dumpText(state), dumpText(dumpState(*h.engine)));

    // A dump loads back: a fresh probe given the dumped fields dumps the same.
    auto* copy = h.engine->create("Copy")->addComponent<SceneProbe>();
    EngineResolver resolver;
    auto err = applyFields(*copy, player["components"][0]["fields"], resolver);
    // The result converts to true on failure and then carries a message.
    ASSERT_FALSE(err) << err->message;
    EXPECT_EQ(readFields(*copy), expected);
    EXPECT_EQ(copy->peer.get(), probe("Ground"));
}

// A and B refer to each other, so no creation order could satisfy both; references have to be set
// before the first awake.
TEST_F(SceneFileTest, AwakeRunsOnceEverythingIsSetAndOnlyOnShownObjects) {
    buildOk(R"({"objects": [
      {"name": "A", "components": [{"type": "SceneProbe", "fields": {"other": "B"}}]},
      {"name": "B", "components": [{"type": "SceneProbe", "fields": {"other": "A"}}]},
      {"name": "C", "active": false, "components": [{"type": "SceneProbe", "fields": {"other": "A"}}]}
    ]})");
    // A's reference to B, made later in the file, was already set when A woke.
    EXPECT_EQ(SceneProbe::awakeSaw, (std::vector<std::string>{"A:B", "B:A"}));
    // C was loaded inactive and hadn't woken. Activating it runs awake at once, with the reference
    // from the file already set.
    h.engine->find("C")->setActive(true);
    EXPECT_EQ(SceneProbe::awakeSaw.back(), "C:A");
}

TEST_F(SceneFileTest, PrefabInstancesTakeTheirOverrides) {
    // "./" starts at the root of the prefab instance, even when written on a child: the
    // "./SceneProbe" on Beak means the probe of Crow, not one on Beak. The Feather inside shows
    // that a prefab may contain another and rename it.
    prefabs.prefabs["Crow"] = R"({"name": "Crow", "tag": "Bird", "position": [0, 1, 0],
      "components": [{"type": "SceneProbe", "fields": {"count": 1, "speed": 4, "other": "./Beak", "label": "caw"}}],
      "children": [{"name": "Beak", "components": [{"type": "SceneProbe", "fields": {"peer": "./SceneProbe"}}]},
                   {"prefab": "Feather", "name": "Tail"}]})";
    prefabs.prefabs["Feather"] =
        R"({"name": "Feather", "components": [{"type": "SceneProbe", "fields": {"count": 5}}]})";
    // An override without a path applies to the instance's root; "./Beak" and "Tail" both reach
    // children. It may change the object, a component's fields or both. "Lantern" has no "./", so
    // it is looked up in the scene rather than inside the instance.
    buildOk(R"({"objects": [
      {"name": "Lantern"},
      {"prefab": "Crow"},
      {"prefab": "Crow", "name": "Crow2", "position": [5, 0, 0], "tag": "Boss",
       "components": [{"type": "SceneMarker"}],
       "children": [{"name": "Hat"}],
       "overrides": [
         {"component": "SceneProbe", "fields": {"count": 9, "label": "CAW", "other": "Lantern"}},
         {"path": "./Beak", "active": false, "scale": [2, 2, 2]},
         {"path": "Tail", "component": "SceneProbe", "fields": {"count": 6}}
       ]}
    ]})");
    SceneProbe* plain = probe("Crow");
    SceneProbe* changed = probe("Crow2");
    ASSERT_TRUE(plain && changed);
    // The untouched instance keeps the prefab's values.
    EXPECT_EQ(plain->count, 1);
    EXPECT_EQ(plain->label, "caw");
    EXPECT_EQ(plain->other.get(), h.engine->find("Crow/Beak"));
    EXPECT_EQ(plain->gameObject()->tag, "Bird");
    EXPECT_EQ(plain->gameObject()->localPosition, Vec3(0, 1, 0));
    // The 5 comes from Feather through Crow, so the 6 given to Crow2's Tail didn't leak into this
    // instance.
    EXPECT_EQ(probe("Crow/Tail")->count, 5);
    // Overrides win; fields not overridden keep the prefab's value.
    EXPECT_EQ(changed->count, 9);
    EXPECT_EQ(changed->label, "CAW");
    // Overrides merge field by field: the component's count was replaced, yet its speed is still
    // the prefab's 4.
    EXPECT_EQ(changed->speed, 4.0f);
    EXPECT_EQ(changed->other.get(), h.engine->find("Lantern"));
    EXPECT_EQ(changed->gameObject()->tag, "Boss");
    EXPECT_EQ(changed->gameObject()->localPosition, Vec3(5, 0, 0));
    EXPECT_FALSE(h.engine->find("Crow2/Beak")->activeSelf());
    EXPECT_EQ(h.engine->find("Crow2/Beak")->localScale, Vec3(2, 2, 2));
    EXPECT_EQ(probe("Crow2/Tail")->count, 6);
    // Components and children given on the instance are added to those of the prefab, not put in
    // their place.
    EXPECT_NE(h.engine->find("Crow2")->getComponent<SceneMarker>(), nullptr);
    EXPECT_NE(h.engine->find("Crow2/Hat"), nullptr);
    // "./" paths point inside each instance, never at another one.
    EXPECT_EQ(probe("Crow2/Beak")->peer.get(), changed);
    EXPECT_EQ(probe("Crow/Beak")->peer.get(), plain);
}

TEST_F(SceneFileTest, AFailedSceneLeavesNothingAndWakesNothing) {
    // An object from an earlier build has to survive, so that the check below tells undoing this
    // build from emptying the engine.
    buildOk(R"({"objects": [{"name": "Kept"}]})");
    std::string error;
    // A and its child are valid and come before the bad reference in B, so they too must be gone
    // after the failure.
    EXPECT_FALSE(build(R"({"objects": [
      {"name": "A", "components": [{"type": "SceneProbe"}], "children": [{"name": "Child"}]},
      {"name": "B", "components": [{"type": "SceneProbe", "fields": {"other": "Nowhere"}}]}
    ]})",
                       error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    ASSERT_EQ(h.engine->roots().size(), 1u);
    EXPECT_EQ(h.engine->roots()[0]->name, "Kept");
    EXPECT_TRUE(SceneProbe::awakeSaw.empty());
    h.run(0.1);  // nothing of it runs later either
    EXPECT_TRUE(SceneProbe::awakeSaw.empty());
}

// The scene list file and the builder that loads <assets>/scenes/<Name>.json.
TEST(SceneAssets, ListFileAndBuilderLoadScenesByNameAndPosition) {
    // These tests don't use the fixture, so the fonts and the awake record are set up by hand.
    addFonts();
    SceneProbe::awakeSaw.clear();
    test::Harness h;
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "prefabs");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it. Menu is listed first with position 1, which tells lookup by
    // position from lookup by order in the file.
    std::ofstream(dir.path() / "scenes" / "list.json")
        << R"({"scenes": [{"position": 1, "name": "Menu"}, {"position": 0, "name": "Boot"}, {"position": 2, "name": "Farm"}]})";
    std::ofstream(dir.path() / "scenes" / "Boot.json") << R"({"objects": [{"name": "Booter"}]})";
    std::ofstream(dir.path() / "scenes" / "Menu.json") << R"({"objects": [{"prefab": "Button", "name": "Play"}]})";
    std::ofstream(dir.path() / "scenes" / "Farm.json")
        << R"({"objects": [{"name": "Farmer", "components": [{"type": "Nope"}]}]})";
    // The file name without its extension is the name a scene uses for the prefab. A reference of
    // "." means the object itself, here the instance renamed to Play.
    std::ofstream(dir.path() / "prefabs" / "Button.json")
        << R"({"name": "Button", "components": [{"type": "SceneProbe", "fields": {"label": "Play", "other": "."}}]})";
    std::string error;
    ASSERT_TRUE(readSceneList(dir.path() / "scenes" / "list.json", h.engine->scenes(), error)) << error;
    std::vector<std::string> errors;
    installSceneFileBuilder(h.engine->scenes(), dir.path(), [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(h.engine->scenes().loadNow("Boot"));
    EXPECT_NE(h.engine->find("Booter"), nullptr);
    // loadNow has finished when it returns; load is given a frame to take effect before the result
    // is checked.
    ASSERT_TRUE(h.engine->scenes().load(1));
    h.frames(1);
    EXPECT_EQ(h.engine->scenes().currentName(), "Menu");
    EXPECT_EQ(h.engine->find("Booter"), nullptr);
    // The object is tested first so that a scene that failed to load is a reported failure and not
    // a crash.
    SceneProbe* play = h.engine->find("Play") ? h.engine->find("Play")->getComponent<SceneProbe>() : nullptr;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->label, "Play");
    EXPECT_EQ(play->other.get(), play->gameObject());
    EXPECT_TRUE(errors.empty());
    // A broken scene is refused whole and reported once.
    EXPECT_FALSE(h.engine->scenes().loadNow("Farm"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Farm.json: object \"Farmer\": unknown component type \"Nope\""), std::string::npos)
        << errors[0];
    // The previous scene is gone too: after a refused load neither Play nor Farmer is left.
    EXPECT_TRUE(h.engine->roots().empty());
}

TEST(SceneAssets, SceneListFileErrors) {
    test::Harness h;
    test::TempDir dir;
    struct Case {
        const char* text;
        // Matched as part of the error, so the rest of the wording is free to change.
        const char* fragment;
    } cases[] = {
        {"{", "bad JSON"},
        {R"({"scenes": 3})", "expected {\"scenes\""},
        {R"({"scenes": [{"position": -1, "name": "A"}]})", "whole number 0-999"},
        {R"({"scenes": [{"position": 0}]})", "each scene is"},
        {R"({"scenes": [{"position": 0, "name": "A"}, {"position": 0, "name": "B"}]})", "listed twice"},
    };
    for (auto& c : cases) {
        // Opening the stream truncates the file, so nothing of the previous row is left in it.
        std::ofstream(dir.path() / "list.json") << c.text;
        std::string error;
        EXPECT_FALSE(readSceneList(dir.path() / "list.json", h.engine->scenes(), error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(readSceneList(dir.path() / "missing.json", h.engine->scenes(), error));
    EXPECT_NE(error.find("no such file"), std::string::npos);
}

}  // namespace
}  // namespace dusk
