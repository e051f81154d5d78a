// Frame-time harness (not a micro-benchmark): a scene drawn in a real window
// with vsync off, against a bare clear-and-present loop in the same process,
// the two interleaved in blocks so both see the same machine load.
//
//   frame_harness_bench [FRAMES] [SCENE]
//
// The game scene (Game, the default) plays a scripted walk across the farm:
// the first half of the frames by day, the second by night with the lantern
// lit and the ghoul on screen. Other scenes are drawn standing still. Prints
// median, 99th percentile, worst frame and hitches per minute (frames over
// twice the median of their neighbours) for both loops, and their ratios.
// DUSK_HARNESS_PROFILE=1 splits a frame into engine, render build, GL finish
// and swap; DUSK_HARNESS_SHOTS=DIR saves day.png and night.png of the walk
// (the same frames every run: the clock steps 1/60 s).
// Needs a display (scripts/frame-harness starts Xvfb); without one it says so
// and exits 0, so `make bench` still runs headless.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifdef DUSK_HAS_DESKTOP
#include "platform/core/Log.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Gl.h"
#include "platform/render/Render.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"

namespace {
using Clock = std::chrono::steady_clock;

// CPU time of the whole process (the rasteriser's threads included), in ms: on a shared
// machine it moves far less with other people's load than the wall clock does.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
    double median = 0, p99 = 0, worst = 0, mean = 0;
    double hitchesPerMinute = 0;
    double worstAfterFirst = 0;
};

// Frames over twice the median of the 30 around them.
int hitches(const std::vector<double>& ms) {
    int n = 0;
    const int k = 15;
    for (size_t i = 0; i < ms.size(); ++i) {
        std::vector<double> around;
        for (int j = -k; j <= k; ++j) {
            const long at = static_cast<long>(i) + j;
            if (j != 0 && at >= 0 && at < static_cast<long>(ms.size())) around.push_back(ms[at]);
        }
        if (around.empty()) continue;
        std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
        if (ms[i] > 2 * around[around.size() / 2]) ++n;
    }
    return n;
}

Figures figures(const std::vector<double>& frames) {
    Figures f;
    if (frames.empty()) return f;
    std::vector<double> ms = frames;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
    f.median = at(0.5);
    f.p99 = at(0.99);
    f.worst = ms.back();
    f.mean = sum / ms.size();
    f.hitchesPerMinute = sum > 0 ? hitches(frames) / (sum / 60000.0) : 0;
    f.worstAfterFirst = frames.size() > 1 ? *std::max_element(frames.begin() + 1, frames.end()) : 0;
    return f;
}

// The walk: waypoints on the ground (x, z), visited in a loop, once by day and once by night.
struct Waypoint {
    float x, z;
};
constexpr Waypoint kRoute[] = {{-6, 8.2f}, {-2, -8.1f}, {19.5f, -7}, {19.5f, 16.5f}, {33, 10},
                               {30, 16},   {-16.2f, 5}, {-20, -15},  {3, -15},       {-6, 8.2f}};

Waypoint along(double t) {
    double total = 0;
    std::vector<double> seg;
    for (size_t i = 0; i + 1 < std::size(kRoute); ++i) {
        seg.push_back(std::hypot(kRoute[i + 1].x - kRoute[i].x, kRoute[i + 1].z - kRoute[i].z));
        total += seg.back();
    }
    double d = std::fmod(std::max(0.0, t), 1.0) * total;
    for (size_t i = 0; i < seg.size(); ++i) {
        if (d <= seg[i] || i + 1 == seg.size()) {
            const double k = seg[i] > 0 ? std::min(1.0, d / seg[i]) : 0;
            return {static_cast<float>(kRoute[i].x + (kRoute[i + 1].x - kRoute[i].x) * k),
                    static_cast<float>(kRoute[i].z + (kRoute[i + 1].z - kRoute[i].z) * k)};
        }
        d -= seg[i];
    }
    return kRoute[0];
}

// The walk as script steps: the player placed every tenth of a second along the route; at
// half time the night colour, the lantern lit and the ghoul shown a few steps away.
std::string walkScript(double seconds) {
    std::ostringstream s;
    s << "# scene: Game\n";
    s << "at 0.02 call WakeUp/wakeUpEvent.SkipTutorial\n";
    const double half = seconds / 2;
    for (double t = 0.1; t < seconds; t += 0.1) {
        const bool night = t >= half;
        const double phase = night ? (t - half) / half : t / half;
        const Waypoint w = along(phase);
        s << "at " << t << " teleport Player " << w.x << " 0 " << w.z << "\n";
        if (night) {
            const Waypoint g = along(phase + 0.02);
            s << "at " << t << " teleport Ghoul " << g.x + 3 << " 0 " << g.z + 1.5 << "\n";
        }
    }
    s << "at " << half << " set Ghoul.active = true\n";
    // On screen, not hunting: its controller off, so the walk is not cut short by a death.
    s << "at " << half << " set Ghoul/enemyController.enabled = false\n";
    s << "at " << half + 0.05 << " hold R 0.5\n";
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dusk;
    int frames = 1800;
    if (argc > 1) frames = std::max(10, std::atoi(argv[1]));
    const std::string sceneName = argc > 2 ? argv[2] : "Game";
    const bool walk = sceneName == "Game";
    if (!desktop::Desktop::displayAvailable()) {
        std::printf("frame harness skipped: set DISPLAY (scripts/frame-harness starts Xvfb)\n");
        return 0;
    }
    LogSink::captureOnly(true);
    std::string assetError;
    if (!loadGameAssets(assetsDir(), assetError)) std::printf("frame harness: %s\n", assetError.c_str());
    Engine engine;
    std::string listError;
    if (!readSceneList(assetsDir() / "scenes" / "list.json", engine.scenes(), listError))
        std::printf("frame harness: %s\n", listError.c_str());
    installSceneFileBuilder(engine.scenes(), assetsDir(),
                            [](const std::string& m) { std::printf("frame harness: %s\n", m.c_str()); });
    if (!engine.scenes().loadNow(sceneName)) {
        std::printf("frame harness: the %s scene did not build\n", sceneName.c_str());
        return 1;
    }
    desktop::DesktopConfig config;
    config.vsync = false;
    config.title = "Dusk Acre frame harness";
    desktop::Desktop desk;
    std::string error;
    if (!desk.open(config, error)) {
        std::printf("frame harness skipped: %s\n", error.c_str());
        return 0;
    }
    desk.attach(engine);
    const double dt = 1.0 / 60.0;

    // The walk's steps go through the scenario player, as a script in a window would.
    std::unique_ptr<ScriptPlayer> player;
    std::ostringstream scriptOut;
    std::optional<Script> script;
    Color nightColor{0.13f, 0.15f, 0.28f, 1};
    if (walk) {
        std::vector<std::string> errors;
        script = parseScript(walkScript(frames * dt), "walk", errors);
        for (const std::string& e : errors) std::printf("frame harness: %s\n", e.c_str());
        if (!script) return 1;
        player = std::make_unique<ScriptPlayer>(engine, *script, scriptOut);
        FieldPath night;
        std::string why;
        if (parseFieldPath("DayNight/lightCycle.color2", night).empty())
            if (auto v = readPath(engine, night, why); v && v->is_array() && v->size() >= 3)
                nightColor = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1};
    }

    const char* shots = std::getenv("DUSK_HARNESS_SHOTS");
    const bool profile = std::getenv("DUSK_HARNESS_PROFILE") != nullptr;
    double tEngine = 0, tRender = 0, tFinish = 0, tSwap = 0;
    int frameNo = 0;
    auto bare = [&] {
        desk.poll(engine, engine.input());  // the same event pump as the game, nothing else
        desk.presentBare();
    };
    auto game = [&] {
        auto t0 = Clock::now();
        engine.frame(dt);
        if (player) player->afterFrame();
        // Night falls at once at half time (the cycle's own fade takes minutes).
        if (walk && frameNo >= frames / 2) RenderSettings::setAmbientLight(nightColor);
        ++frameNo;
        if (shots && (frameNo == frames / 4 || frameNo == frames * 3 / 4)) {
            desk.renderOnly(engine);
            const std::filesystem::path file =
                std::filesystem::path(shots) / (frameNo == frames / 4 ? "day.png" : "night.png");
            std::printf("  %s %s\n", desk.screenshot(file) ? "saved" : "could not save", file.string().c_str());
        }
        if (!profile) {
            desk.present(engine);
            return;
        }
        auto t1 = Clock::now();
        desk.renderOnly(engine);
        auto t2 = Clock::now();
        glFinish();
        auto t3 = Clock::now();
        desk.presentBare();
        auto t4 = Clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        tEngine += ms(t0, t1);
        tRender += ms(t1, t2);
        tFinish += ms(t2, t3);
        tSwap += ms(t3, t4);
    };

    // Warm up the bare path (the game's first frame counts: "no frame over 700 ms after the first").
    for (int i = 0; i < 30; ++i) bare();
    std::vector<double> bareMs, gameMs;
    bareMs.reserve(frames);
    gameMs.reserve(frames);
    constexpr int kBlock = 30;
    double bareCpu = 0, gameCpu = 0;
    while (static_cast<int>(gameMs.size()) < frames) {
        double c = processCpuMs();
        for (int i = 0; i < kBlock && static_cast<int>(bareMs.size()) < frames; ++i) {
            const auto a = Clock::now();
            bare();
            bareMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        }
        bareCpu += processCpuMs() - c;
        c = processCpuMs();
        for (int i = 0; i < kBlock && static_cast<int>(gameMs.size()) < frames; ++i) {
            const auto a = Clock::now();
            game();
            gameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        }
        gameCpu += processCpuMs() - c;
    }
    const Figures b = figures(bareMs), g = figures(gameMs);
    const desktop::RenderStats& st = desk.stats();
    std::printf(
        "frame harness: %d frames at %dx%d, vsync off, %s\n", frames, desk.width(), desk.height(),
        walk ? "a walk across the farm, half by day, half by night with the lantern and the ghoul" : "standing still");
    std::printf(
        "  scene: %zu sprites (%d in view), %zu ground and wall meshes, %d quads drawn, %d lights, %d draw calls\n",
        engine.registry<SpriteRenderer>().size(), st.sprites, engine.registry<MeshRenderer>().size(), st.quads,
        st.lights, st.drawCalls);
    auto line = [](const char* name, const Figures& f) {
        std::printf("  %-19s median %.2f ms, p99 %.2f ms, worst %.2f ms, mean %.2f ms, %.1f hitches/min\n", name,
                    f.median, f.p99, f.worst, f.mean, f.hitchesPerMinute);
    };
    line("bare clear+present:", b);
    line((sceneName + " scene:").c_str(), g);
    std::printf("  CPU per frame, all threads: bare %.2f ms, scene %.2f ms\n", bareCpu / frames, gameCpu / frames);
    std::printf("  ratio scene/bare:   median %.2fx, p99 %.2fx\n", g.median / b.median, g.p99 / b.p99);
    std::printf("  target p99 < 16.7 ms: %s; p99 within 4x bare: %s; no frame over 700 ms after the first: %s\n",
                g.p99 < 16.7 ? "met" : "NOT met", g.p99 <= 4 * b.p99 ? "met" : "NOT met",
                g.worstAfterFirst <= 700 ? "met" : "NOT met");
    if (profile)
        std::printf("  per frame: engine %.2f ms, render build %.2f ms, GL finish %.2f ms, bare swap %.2f ms\n",
                    tEngine / frames, tRender / frames, tFinish / frames, tSwap / frames);
    if (player) {
        const ScriptResult r = player->finish();
        if (r.failures > 0)
            std::printf("  the walk's script: %d steps failed\n%s", r.failures, scriptOut.str().c_str());
    }
    desk.detach(engine);
    return 0;
}
#else
int main() {
    std::printf("frame harness skipped: this build has no desktop backend\n");
    return 0;
}
#endif
