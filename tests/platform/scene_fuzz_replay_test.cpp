// Replays the scene fuzzer's corpus and every input it ever failed on,
// through the same checks the fuzzer makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#define SCENE_FUZZ_NO_ENTRY
#include "../../fuzz/scene_fuzz.cpp"

namespace dusk {
namespace {

TEST(SceneFuzzReplay, CorpusAndRegressionsKeepEveryProperty) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(DUSK_SOURCE_DIR) / "fuzz";
    int files = 0;
    for (const char* sub : {"corpus/scene", "regressions/scene"}) {
        std::error_code ec;
        // Git keeps no empty folder, so a clean regressions folder may be absent.
        for (auto& e : fs::directory_iterator(root / sub, ec)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            EXPECT_EQ(checkSceneInput(bytes), "") << e.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no corpus under " << root;
}

// Nesting far past what the fuzzer's input length reaches overflowed the stack
// when an error message or a dump walked it; such data is now refused as bad JSON.
TEST(SceneFuzzReplay, AbsurdlyDeepNestingIsRefusedNotFollowed) {
    const std::string deep(200000, '[');
    const std::string close(200000, ']');
    const std::vector<std::string> cases = {
        deep + close,
        R"({"objects": [{"name": "a", "components": [{"type": "FuzzPart", "fields": {"grid": )" + deep + close +
            "}}]}]}",
        R"({"objects": [{"name": "a", "components": [{"type": "FuzzPart", "fields": {"label": )" + deep + close +
            "}}]}]}",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(checkSceneInput(text), "");
        Engine engine;
        PrefabMap none;
        std::string error;
        EXPECT_FALSE(SceneFile::build(engine, text, "deep.json", none, error));
        const std::string cap = std::to_string(sceneJsonDepth(SceneBuildLimits{}.maxDepth));
        EXPECT_NE(error.find("deep.json: bad JSON: nested deeper than " + cap + " levels"), std::string::npos) << error;
    }
}

// The seeds mean what they say: a scene with every kind loads, the cycle is refused.
TEST(SceneFuzzReplay, SeedsExerciseBothOutcomes) {
    const std::filesystem::path dir = std::filesystem::path(DUSK_SOURCE_DIR) / "fuzz/corpus/scene";
    auto read = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    prepareSceneFuzz();
    Engine engine;
    PrefabMap none;
    std::string error;
    EXPECT_TRUE(SceneFile::build(engine, read("typical.json"), "typical.json", none, error)) << error;
    const std::string cycle = read("cycle.txt");
    PrefabMap prefabs;
    const size_t a = cycle.find("\n---\n"), b = cycle.find("\n---\n", a + 1);
    prefabs.prefabs["P0"] = cycle.substr(a + 5, b - a - 5);
    prefabs.prefabs["P1"] = cycle.substr(b + 5);
    error.clear();
    EXPECT_FALSE(SceneFile::build(engine, cycle.substr(0, a), "cycle", prefabs, error));
    EXPECT_NE(error.find("prefab cycle: P0 -> P1 -> P0"), std::string::npos) << error;
}

}  // namespace
}  // namespace dusk
