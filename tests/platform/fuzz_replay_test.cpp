// Replays the corpus of every reader's fuzz target, and every input one ever
// failed on, through the same checks the fuzzer makes. (Scene files and prefs
// have their own replay tests.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#define FUZZ_NO_ENTRY
#include "../../fuzz/ads_fuzz.cpp"
#include "../../fuzz/anim_fuzz.cpp"
#include "../../fuzz/bindings_fuzz.cpp"
#include "../../fuzz/scenelist_fuzz.cpp"
#include "../../fuzz/script_fuzz.cpp"
#include "../../fuzz/sound_fuzz.cpp"
#include "../../fuzz/sprite_fuzz.cpp"
#include "platform/core/Log.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

struct Target {
    const char* name;
    std::function<std::string(std::string_view)> check;
};

const Target kTargets[] = {
    {"script", checkScriptInput},     {"scenelist", checkSceneListInput}, {"sprite", checkSpriteInput},
    {"sound", checkSoundInput},       {"anim", checkAnimInput},           {"ads", checkAdsInput},
    {"bindings", checkBindingsInput},
};

TEST(FuzzReplay, EveryReaderKeepsItsPropertiesOnItsCorpus) {
    LogSink::captureOnly(true);
    const fs::path root = fs::path(DUSK_SOURCE_DIR) / "fuzz";
    for (const Target& t : kTargets) {
        SCOPED_TRACE(t.name);
        int files = 0;
        for (const char* kind : {"corpus", "regressions"}) {
            std::error_code ec;
            // Git keeps no empty folder, so a clean regressions folder may be absent.
            for (auto& e : fs::directory_iterator(root / kind / t.name, ec)) {
                if (!e.is_regular_file()) continue;
                std::ifstream in(e.path(), std::ios::binary);
                const std::string bytes(std::istreambuf_iterator<char>(in), {});
                EXPECT_EQ(t.check(bytes), "") << e.path();
                ++files;
            }
        }
        EXPECT_GT(files, 0) << "no corpus under " << (root / "corpus" / t.name);
    }
    LogSink::clear();
}

// Well-formed text passes every check; a refusal passes too, as long as it says why.
TEST(FuzzReplay, WellFormedTextPassesAndRefusalsSayWhy) {
    EXPECT_EQ(checkScriptInput("at 1 press F\nat 0.5 print Player.position\n"), "");
    EXPECT_EQ(checkSceneListInput(R"({"scenes": [{"position": 0, "name": "A"}]})"), "");
    EXPECT_EQ(checkSpriteInput("palette\ng 4a7a32\nsprite s\nrows\ngg\nend\n"), "");
    EXPECT_EQ(checkSoundInput("sound s\nlength 0.1\nlayer sine freq 440\n"), "");
    EXPECT_EQ(checkAdsInput(R"({"enabled": true})"), "");
    EXPECT_EQ(checkSceneListInput(R"({"scenes": [{"position": 0, "name": "A"}, {"position": 0, "name": "B"}]})"), "");
    EXPECT_EQ(checkAnimInput("{"), "");
}

}  // namespace
}  // namespace dusk
