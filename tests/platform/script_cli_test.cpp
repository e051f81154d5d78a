// The real binary: scene files it ships, state dumps, scripts and exit codes
// (0 all held, 1 an expectation failed, 2 bad script or scene data).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

// dusk-acre is built beside the test programs.
fs::path binary() {
    // The link names the running test program, so the path does not depend on the current folder.
    // With an error code the call does not throw; if it fails the path is empty and the result is
    // just "dusk-acre".
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre";
}

struct RunResult {
    // Stays -1 when the command could not be started or did not end normally. No test expects that
    // value, so both count as failures.
    int code = -1;
    std::string out;
};

RunResult run(const std::string& args, const std::string& env = "") {
    RunResult r;
    // Settings in env stand before the program, so the shell gives them to this run alone and the
    // test process keeps its own environment. Error output is joined to normal output, which lets
    // the tests search one string for messages from both.
    const std::string cmd = env + " '" + binary().string() + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The pipe has been read to its end by now. Closing it earlier would lose output and could
    // stop the program while it is still writing.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Each test gets its own temporary folder for preferences, scripts and assets. Runs within one
// test share it, so what one run stores is there for the next run given the same --prefs.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a missing program shows as
        // skipped and not as a row of failures.
        if (!fs::exists(binary())) GTEST_SKIP() << "dusk-acre is not built next to the tests";
    }
    std::string prefs() const { return "--prefs '" + (dir.path() / "prefs").string() + "'"; }
    std::string script(const std::string& text) {
        // The same file name each time: a second call in one test overwrites the first script, and
        // both returned paths then lead to the new text.
        const fs::path p = dir.path() / "s.script";
        std::ofstream(p) << text;
        return p.string();
    }
    test::TempDir dir;
};

TEST_F(Cli, EveryShippedSceneLoadsAndDumps) {
    // The loader moves on to the main menu before its first frame.
    const std::pair<const char*, const char*> scenes[] = {
        {"Loader", "MainMenu"}, {"MainMenu", "MainMenu"}, {"Game", "Game"}, {"FinalCinematic", "FinalCinematic"}};
    for (auto [scene, shown] : scenes) {
        const RunResult r = run("--headless --scene " + std::string(scene) + " --dump-at 0.25 " + prefs());
        ASSERT_EQ(r.code, 0) << scene << "\n" << r.out;
        // Log lines may come before the dump, so parsing starts at the first brace. The last
        // argument turns off exceptions; bad JSON gives a discarded value, which the next line
        // tests.
        const auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << r.out;
        EXPECT_EQ(j["scene"], shown) << scene;
        EXPECT_FALSE(j["objects"].empty());
    }
    // The scene is asked for in small letters here and must still be found.
    const RunResult game = run("--headless --scene game --dump-at 0 " + prefs());
    EXPECT_NE(game.out.find("\"tag\": \"Player\""), std::string::npos);
    // Same scene, same moment, same text.
    EXPECT_EQ(game.out, run("--headless --scene game --dump-at 0 " + prefs()).out);
}

TEST_F(Cli, FailingExpectationExitsOneAndNamesItsLine) {
    const std::string s = script(
        "# scene: Game\n"
        "at 0.5 expect Player.tag == Player\n"
        "at 1 print Player.position\n"
        "at 1 expect Player.tag == Enemy\n");
    const RunResult r = run("--headless --script '" + s + "' --seed 3 " + prefs());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(s + ":3: Player.position = [-7.2,0.0,9.0]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(s + ":4: FAILED at 1.000 s: expect Player.tag == Enemy: actual Player"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(":2: FAILED"), std::string::npos) << r.out;

    // This overwrites the failing script, which is fine because its run has ended. Without a scene
    // header or --scene the run must still find the Player.
    const RunResult ok = run("--headless --script '" + script("at 0.5 expect Player.tag == Player\n") + "' " + prefs());
    EXPECT_EQ(ok.code, 0) << ok.out;
}

TEST_F(Cli, BadScriptLinesExitTwoBeforeTheRun) {
    const std::string s = script("at 1 press F\nat 2 presss F\nat 3 expect Player.tag == Player\n");
    const RunResult r = run("--headless --scene Game --script '" + s + "' " + prefs());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(s + ":2: unknown step \"presss\" (did you mean \"press\"?)"), std::string::npos) << r.out;
    // The word belongs to the summary of a finished run, so its absence shows that none took
    // place.
    EXPECT_EQ(r.out.find("expectations"), std::string::npos) << "nothing ran";
}

TEST_F(Cli, BrokenSceneDataExitsTwoWithItsMessage) {
    fs::create_directories(dir.path() / "assets" / "scenes");
    fs::create_directories(dir.path() / "assets" / "prefabs");
    // A small asset tree with one good scene and one broken one, so the program can start from it
    // and the fault shows only where Game is loaded.
    std::ofstream(dir.path() / "assets" / "scenes" / "list.json")
        << R"({"scenes": [{"position": 0, "name": "Loader"}, {"position": 1, "name": "Game"}]})";
    std::ofstream(dir.path() / "assets" / "scenes" / "Loader.json") << R"({"objects": [{"name": "L"}]})";
    std::ofstream(dir.path() / "assets" / "scenes" / "Game.json")
        << R"({"objects": [{"name": "Player", "components": [{"type": "SpriteRendrer"}]}]})";
    const std::string env = "DUSK_ASSETS='" + (dir.path() / "assets").string() + "'";
    const RunResult r = run("--headless --scene Game --seconds 1 " + prefs(), env);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(
        r.out.find("assets/scenes/Game.json: object \"Player\": unknown component type \"SpriteRendrer\" (did you "
                   "mean \"SpriteRenderer\"?)"),
        std::string::npos)
        << r.out;
    // The same assets with the good scene end with 0, so the 2 above comes from Game.json and not
    // from the replaced folder. The last check asks for a dump instead of a timed run and must end
    // with 2 as well.
    EXPECT_EQ(run("--headless --scene Loader --seconds 0.5 " + prefs(), env).code, 0);
    EXPECT_EQ(run("--headless --scene Game --dump-at 0 " + prefs(), env).code, 2);
}

// The header sets what the command line leaves out; a script plays on a scratch
// prefs store unless --prefs names one; --ads-config must name a usable file.
TEST_F(Cli, ScriptHeaderScratchPrefsAndAdsConfig) {
    // Both variables point into the temporary folder, so a default store, if one were made, would
    // appear where the test looks for it.
    const std::string env = "XDG_DATA_HOME='" + (dir.path() / "home").string() + "' HOME='" + dir.path().string() + "'";
    const std::string s = script(
        "# scene: Game\n# frame-time: 0.05\nprefs set canSkipTutorial1 1\n"
        "at 0.01 print realtime\nat 0.1 expect prefs canSkipTutorial1 == 1\nat 0.1 prefs set FirstTime 0\n");
    const RunResult r = run("--headless --script '" + s + "'", env);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(":4: realtime = 0.05"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.path() / "home" / "dusk-acre")) << "the player's store is left alone";
    // The command line wins over the header.
    EXPECT_NE(run("--headless --frame-time 0.02 --script '" + s + "'", env).out.find(":4: realtime = 0.02"),
              std::string::npos);

    const RunResult missing = run("--headless --ads-config nowhere.json --script '" + s + "' " + prefs());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("cannot read the ads configuration nowhere.json"), std::string::npos) << missing.out;
    std::ofstream(dir.path() / "ads-bad.json") << R"({"enabled": true, "test": {"kinds": {"interstitiel": {}}}})";
    // The file is named without a folder although it lies beside the script, so a path in a header
    // is looked up from the script's folder. This call also overwrites the script that s refers
    // to, so the runs using s must come before it.
    const std::string viaHeader = script("# ads-config: ads-bad.json\nat 0.1 expect ads.interstitial.loads == 0\n");
    const RunResult bad = run("--headless --script '" + viaHeader + "' " + prefs());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("ads-bad.json: \"test.kinds.interstitiel\": no such ad kind"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace dusk
