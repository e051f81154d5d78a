// The command line as a player or a script meets it: numbers out of range are
// refused naming the option and its range, a final save that failed exits
// non-zero saying where the values are, and a missing display says which.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or did not exit normally, which matches
// none of the codes expected below (0, 2 and 3).
struct Outcome {
    int code = -1;
    std::string out;
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        // The program is looked for beside the running test binary, found through /proc, so the
        // working directory does not matter. Skipping in SetUp() also keeps the test body from
        // running.
        bin = fs::read_symlink("/proc/self/exe", ec).parent_path() / "dusk-acre";
        if (!fs::exists(bin)) GTEST_SKIP() << "dusk-acre is not built next to the tests";
    }
    // Standard output and error together, as a terminal shows them.
    Outcome run(const std::string& args, const std::string& env = "") const {
        Outcome r;
        // env goes in front of the whole command, so it can be a call such as "env -u DISPLAY"
        // that runs the rest. The timeout turns a hang into a failed exit code after 60 s instead
        // of blocking the suite.
        const std::string cmd = env + " timeout 60 '" + bin.string() + "' " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 4096> buf{};
        // Reads until the end of output before pclose(), so a talkative program does not block on
        // a full pipe.
        for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
        const int status = pclose(p);
        // pclose() returns a wait status, not the exit code itself, so it has to be decoded first.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // Begins with a space so that it can be appended straight to other arguments. The store lies
    // in the fixture's temporary folder, which is new for each test.
    std::string prefs() const { return " --prefs '" + (dir.path() / "prefs").string() + "'"; }

    fs::path bin;
    test::TempDir dir;
};

TEST_F(CommandLine, NumbersOutOfRangeAreRefusedNamingTheOptionAndItsRange) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The cases go beyond plain too-small and too-large values. Comparisons with nan are false, so
    // a simple check for below or above the range would let it through; 1e-300 is positive yet
    // under 0.0001; "12abcx10" starts with valid digits.
    const Case cases[] = {
        {"--seconds -5", R"(--seconds needs a number from 0 to 86400 (seconds), got "-5")"},
        {"--seconds nan", R"(--seconds needs a number from 0 to 86400 (seconds), got "nan")"},
        {"--seconds inf", R"(--seconds needs a number from 0 to 86400 (seconds), got "inf")"},
        {"--seconds 1e9", R"(--seconds needs a number from 0 to 86400 (seconds), got "1e9")"},
        {"--frame-time 1e-300", R"(--frame-time needs a number from 0.0001 to 1 (seconds), got "1e-300")"},
        {"--frame-time 0", R"(--frame-time needs a number from 0.0001 to 1 (seconds), got "0")"},
        {"--frame-time -nan", R"(--frame-time needs a number from 0.0001 to 1 (seconds), got "-nan")"},
        {"--frame-time 5", R"(--frame-time needs a number from 0.0001 to 1 (seconds), got "5")"},
        {"--dump-at -1", R"(--dump-at needs a number from 0 to 86400 (seconds), got "-1")"},
        {"--dump-at nan", R"(--dump-at needs a number from 0 to 86400 (seconds), got "nan")"},
        {"--screenshot x.png --at inf", R"(--at needs a number from 0 to 86400 (seconds), got "inf")"},
        {"--resolution 99999x10", R"(--resolution needs WIDTHxHEIGHT, each from 1 to 16384, got "99999x10")"},
        {"--resolution 12abcx10", R"(--resolution needs WIDTHxHEIGHT, each from 1 to 16384, got "12abcx10")"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(std::string("--headless ") + c.args + prefs());
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        // rfind() with position 0 matches only at the very start, so the refusal must be the first
        // line printed. The newline in the expected text makes sure the message ends there.
        EXPECT_EQ(r.out.rfind(std::string("dusk-acre: ") + c.message + "\n", 0), 0u) << c.args << "\n" << r.out;
    }
    // The ends of each range are fine.
    EXPECT_EQ(run("--headless --seconds 0 --frame-time 1" + prefs()).code, 0);
    // This run takes the lower end of --frame-time; the one before it joined the lower end of
    // --seconds with the upper end of --frame-time.
    EXPECT_EQ(run("--headless --seconds 0.5 --frame-time 0.0001" + prefs()).code, 0);
}

TEST_F(CommandLine, AFinalSaveThatFailsExitsNonZeroAndSaysWhereTheValuesAre) {
    const fs::path script = dir.path() / "volume.script";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the program reads it.
    std::ofstream(script)
        << "# scene: MainMenu\nat 0.5 call Canvas/SchemePanel/MainMenuSelectScheme.OnButtonOpcion2Clicked\n";
    // A store below a plain file cannot be written: the folder for it cannot exist.
    std::ofstream(dir.path() / "plain") << "x";
    const std::string store = (dir.path() / "plain" / "prefs").string();
    const Outcome bad = run("--headless --script '" + script.string() + "' --prefs '" + store + "'");
    // 3 stands apart from the 2 given for refused arguments, so a script can tell a lost save from
    // a wrong call.
    EXPECT_EQ(bad.code, 3) << bad.out;
    // Two messages are expected: this one gives the step that failed, the next one what it means
    // for the player. Both must name the store.
    EXPECT_NE(bad.out.find("Prefs save to " + store + " failed while creating the folder"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("dusk-acre: the settings of this run could not be saved to " + store +
                           " (the line above says why); the file keeps its earlier values and this run's are lost"),
              std::string::npos)
        << bad.out;
    // The same run with a store that can be written exits 0 and keeps the value.
    const Outcome good = run("--headless --script '" + script.string() + "'" + prefs());
    // Script and arguments are the same as in the failing run, so only the place of the store can
    // explain the different code.
    EXPECT_EQ(good.code, 0) << good.out;
    EXPECT_TRUE(fs::exists(dir.path() / "prefs"));
}

TEST_F(CommandLine, AMissingDisplaySaysWhetherItIsUnsetOrUnreachable) {
    // Without --headless the program needs a window. Both variables are removed, since either
    // could lead to a display on a desktop machine.
    const Outcome unset = run("--seconds 1" + prefs(), "env -u DISPLAY -u WAYLAND_DISPLAY");
    // Comes before the checks because a build without a window prints another message, which says
    // nothing about displays.
    if (unset.out.find("this build has no window") != std::string::npos) GTEST_SKIP() << "no desktop backend";
    EXPECT_EQ(unset.code, 2) << unset.out;
    EXPECT_NE(unset.out.find("dusk-acre: DISPLAY is not set (nor WAYLAND_DISPLAY)"), std::string::npos) << unset.out;
    // A display number nothing listens on.
    const Outcome unreachable = run("--seconds 1" + prefs(), "env -u WAYLAND_DISPLAY DISPLAY=:187");
    // Same code as for the unset display, so only the text tells the two apart; it must repeat the
    // display name that was tried.
    EXPECT_EQ(unreachable.code, 2) << unreachable.out;
    EXPECT_NE(unreachable.out.find("dusk-acre: the display \":187\" could not be opened"), std::string::npos)
        << unreachable.out;
}

}  // namespace
}  // namespace dusk
