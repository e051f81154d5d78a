// A file of outside data that exists but cannot be read (a folder in its place,
// an I/O error) is reported in one line naming it, never taken for an empty or
// a missing file and never escaping as a stream exception.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ads/AdSdk.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/ReadFile.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"
#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

// Reading /proc/self/mem from its start fails with EIO: a real I/O error on demand.
void makeIoError(const fs::path& at) { fs::create_symlink("/proc/self/mem", at); }
// Opening a folder for reading works on Linux and only the read fails, with EISDIR, so the reader
// has to check the read as well as the open.
void makeFolder(const fs::path& at) { fs::create_directories(at); }

// One way to make a path exist yet fail to read. name doubles as a file name in some tests, so it
// must be valid as one, and reason must be the system's own error text because messages are
// compared with it.
struct Broken {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};
const Broken kBroken[] = {{"an IO error", makeIoError, "Input/output error"},
                          {"a folder where the file should be", makeFolder, "Is a directory"}};

// Recognises the folder case by its reason text, so changing that text in the table means changing
// it here too, or the folder cases stop being told apart.
bool isFolder(const Broken& b) { return std::string(b.reason) == "Is a directory"; }

TEST(ReadErrors, TheReaderTellsMissingFromUnreadable) {
    test::TempDir dir;
    // text starts filled so that the empty check below proves the reader clears old content even
    // when the file is missing.
    std::string text = "left over", why;
    EXPECT_EQ(readFileText(dir.path() / "none", text, why), ReadResult::Missing);
    EXPECT_TRUE(text.empty());
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.name);
        const fs::path p = dir.path() / b.name;
        b.make(p);
        EXPECT_EQ(readFileText(p, text, why), ReadResult::Error);
        EXPECT_EQ(why, "cannot read " + p.string() + ": " + b.reason);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. Its 3000 bytes exceed the limit of 1000 passed next, so the result
    // is an error and not a shortened text.
    std::ofstream(dir.path() / "big") << std::string(3000, 'x');
    EXPECT_EQ(readFileText(dir.path() / "big", text, why, 1000), ReadResult::Error);
    EXPECT_NE(why.find("larger than"), std::string::npos);
    std::ofstream(dir.path() / "ok") << "bytes";
    EXPECT_EQ(readFileText(dir.path() / "ok", text, why), ReadResult::Ok);
    EXPECT_EQ(text, "bytes");
}

TEST(ReadErrors, EveryLoaderNamesTheFileThatCannotBeRead) {
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.name);
        // A fresh harness and folder for each case keep the log lines, objects and files of one
        // case from satisfying the checks of the next.
        test::Harness h;
        test::TempDir dir;
        const fs::path d = dir.path();
        const std::string reason = std::string(": ") + b.reason;

        // Scene file.
        fs::create_directories(d / "scenes");
        // The scenes folder has to exist first, because creating a symlink does not create its
        // parents.
        b.make(d / "scenes" / "Game.json");
        PrefabDirectory prefabs(d / "prefabs");
        std::string error;
        EXPECT_FALSE(SceneFile::buildFile(*h.engine, d / "scenes" / "Game.json", prefabs, error));
        EXPECT_NE(error.find("cannot read " + (d / "scenes" / "Game.json").string() + reason), std::string::npos)
            << error;
        // A failed load must leave no half-built objects behind in the engine.
        EXPECT_TRUE(h.engine->roots().empty());

        // Prefab.
        fs::create_directories(d / "prefabs");
        b.make(d / "prefabs" / "Tile.json");
        error.clear();
        // The scene comes from text in memory, so the prefab is the only thing here that can fail
        // to read.
        EXPECT_FALSE(SceneFile::build(*h.engine, R"({"objects": [{"prefab": "Tile"}]})", "s.json", prefabs, error));
        EXPECT_NE(error.find("cannot read " + (d / "prefabs" / "Tile.json").string() + reason), std::string::npos)
            << error;
        EXPECT_EQ(error.find("no prefab"), std::string::npos) << "it exists; it could not be read";

        // Scene list.
        b.make(d / "scenes" / "list.json");
        SceneList scenes(*h.engine);
        // One scene is added beforehand so that the count of 1 below shows a failed read neither
        // clears the list nor adds to it.
        scenes.add(0, "Kept");
        error.clear();
        EXPECT_FALSE(readSceneList(d / "scenes" / "list.json", scenes, error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(scenes.count(), 1u);

        // Animation controllers: all or nothing, the unreadable one named (a folder is no controller).
        fs::create_directories(d / "animations");
        // A valid controller sits beside the broken one, so the -1 below shows that one unreadable
        // file fails the whole folder.
        std::ofstream(d / "animations" / "good.json")
            << R"({"defaultState": "idle", "states": [{"name": "idle", "frames": ["a"]}]})";
        b.make(d / "animations" / "broken.json");
        error.clear();
        if (!isFolder(b)) {
            EXPECT_EQ(loadAnimationControllers(d / "animations", error), -1);
            EXPECT_NE(error.find("cannot read " + (d / "animations" / "broken.json").string() + reason),
                      std::string::npos)
                << error;
        }

        // Ad settings: off, with the reason.
        b.make(d / "ads.json");
        // The loader hands back only the settings, so the reason for the failure has to be looked
        // for in the log.
        EXPECT_FALSE(AdConfig::load((d / "ads.json").string()).enabled);
        EXPECT_TRUE(h.logged("ads: cannot read " + (d / "ads.json").string() + reason + "; ads are disabled"));
    }
}

TEST(ReadErrors, AnUnreadableArtFileIsSaidSoNotLeftToMissingSprites) {
    for (const Broken& b : kBroken) {
        if (isFolder(b)) continue;  // a folder is no art file to look at
        SCOPED_TRACE(b.name);
        test::Harness h;
        test::TempDir dir;
        fs::create_directories(dir.path() / "sprites");
        fs::create_directories(dir.path() / "sounds");
        std::ofstream(dir.path() / "sprites" / "a.sprites") << "palette\ng 4a7a32\nsprite readable\nrows\ngg\nend\n";
        b.make(dir.path() / "sprites" / "b.sprites");
        b.make(dir.path() / "sounds" / "c.sound");
        const ArtCounts n = loadArtAssets(dir.path());
        EXPECT_EQ(n.sprites, 1) << "the readable file still loads";
        // This has to be an ASSERT: the lines below index both entries, and an EXPECT would carry
        // on into a vector that may be too short.
        ASSERT_EQ(n.unreadable.size(), 2u);
        // Sprites are reported before sounds, so entry 0 is the sprite file and entry 1 the sound
        // file.
        EXPECT_EQ(n.unreadable[0], "cannot read " + (dir.path() / "sprites" / "b.sprites").string() + ": " + b.reason);
        EXPECT_TRUE(h.logged(n.unreadable[0]));
        EXPECT_TRUE(h.logged(n.unreadable[1]));
    }
}

// The real binary: a script path that is a folder exits 2 with one line, no abort.
TEST(ReadErrors, AScriptThatCannotBeReadExitsTwoWithOneLine) {
    std::error_code ec;
    // The link points at the running test program, so the game binary is looked for in the same
    // folder. With the error code overload a failed lookup gives an empty path instead of
    // throwing, and bin becomes plain dusk-acre, relative to the current folder.
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre";
    if (!fs::exists(bin)) GTEST_SKIP() << "dusk-acre is not built next to the tests";
    test::TempDir dir;
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.name);
        const fs::path script = dir.path() / (std::string(b.name) + ".script");
        b.make(script);
        // The quotes are needed because the case names, and so the script paths, contain spaces.
        // popen captures standard output only, so 2>&1 brings the error line into the same pipe.
        const std::string cmd = "'" + bin.string() + "' --headless --script '" + script.string() + "' --prefs '" +
                                (dir.path() / "prefs").string() + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        std::array<char, 4096> buf{};
        // fread returns 0 at the end of the output. The count is passed to append because the
        // buffer has no terminating null.
        for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
        const int status = pclose(p);
        // pclose returns a wait status, not an exit code, and WEXITSTATUS means something only
        // after a normal exit. An abort seen through the shell may still count as an exit, with
        // code 128 + 6 = 134, which the check for 2 then catches.
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), 2) << out;
        // Comparing the whole output, not searching in it, is what proves there is exactly one
        // line and nothing else on either stream.
        EXPECT_EQ(out, "dusk-acre: script: cannot read " + script.string() + ": " + b.reason + "\n");
    }
}

}  // namespace
}  // namespace dusk
