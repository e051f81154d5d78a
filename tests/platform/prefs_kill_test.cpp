// A save killed at a random moment by a real signal, against the real file on disk: a child
// process saves a new store over an old one and is killed after a random delay spread over
// the time a save takes; the next start loads the old or the new store, whole, every time.
// DUSK_PREFS_KILL_TRIALS sets the number of trials (a short run by default; 1000 on demand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/Harness.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Big enough that a save takes a while to write, so kills land inside it.
constexpr int kKeys = 3000;

void fill(Prefs& p, int generation) {
    for (int k = 0; k < kKeys; ++k) p.setString("key " + std::to_string(k), std::string(40, char('a' + generation)));
    p.setInt("generation", generation);
    if (generation == 2) p.deleteKey("key 7");  // the new store lacks a key the old one has
}

// 1 or 2 when the store is exactly that generation, else 0.
int generationOf(const Prefs& p) {
    const int g = p.getInt("generation");
    if (g != 1 && g != 2) return 0;
    if (p.hasKey("key 7") != (g == 1)) return 0;
    for (int k = 0; k < kKeys; ++k) {
        if (k == 7 && g == 2) continue;
        if (p.getString("key " + std::to_string(k)) != std::string(40, char('a' + g))) return 0;
    }
    return g;
}

int trials() {
    const char* n = std::getenv("DUSK_PREFS_KILL_TRIALS");
    return n ? std::max(1, std::atoi(n)) : 30;
}

TEST(PrefsKill, ARandomKillDuringASaveLeavesTheOldOrTheNewStore) {
    LogSink::captureOnly(true);
    test::TempDir tmp;
    const fs::path file = tmp.path() / "prefs";
    // How long a save takes here, so the kills can be spread across it.
    double saveSeconds = 0;
    {
        Prefs p(file);
        fill(p, 1);
        for (int i = 0; i < 3; ++i) {
            const auto t0 = Clock::now();
            ASSERT_TRUE(p.save());
            saveSeconds = std::max(saveSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
        }
    }
    const std::string oldBytes = [&] {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        std::string s;
        for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
        std::fclose(f);
        return s;
    }();
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> delay(0, 1.5 * saveSeconds);
    int sawOld = 0, sawNew = 0;
    const int n = trials();
    for (int t = 0; t < n; ++t) {
        SCOPED_TRACE("trial " + std::to_string(t));
        // Each trial starts from the old store and nothing else beside it.
        for (const auto& e : fs::directory_iterator(tmp.path())) fs::remove_all(e.path());
        {
            std::FILE* f = std::fopen(file.c_str(), "wb");
            std::fwrite(oldBytes.data(), 1, oldBytes.size(), f);
            std::fclose(f);
        }
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Prefs p(file);
            fill(p, 2);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(3);
            p.save();
            pause();  // wait for the kill, whether the save finished or not
            _exit(0);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        const auto wait = std::chrono::duration<double>(delay(rng));
        std::this_thread::sleep_for(wait);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        Prefs restarted(file);
        const int g = generationOf(restarted);
        ASSERT_NE(g, 0) << "killed " << wait.count() * 1e3 << " ms into a save of about " << saveSeconds * 1e3
                        << " ms: the store loaded is neither the old nor the new one";
        (g == 1 ? sawOld : sawNew)++;
        // Whatever the kill left beside the store does not stop the next save.
        restarted.setInt("later", 3);
        ASSERT_TRUE(restarted.save());
        ASSERT_EQ(Prefs(file).getInt("later"), 3);
    }
    std::printf("prefs kill trials: %d, old store %d, new store %d (a save takes about %.1f ms)\n", n, sawOld, sawNew,
                saveSeconds * 1e3);
    LogSink::clear();
}

}  // namespace
}  // namespace dusk
