// Frame-time harness (not a micro-benchmark): the demo scene drawn for 600
// frames in a real window with vsync off, against a bare clear-and-present
// loop measured in the same run. Prints median and 99th-percentile frame
// times and their ratios. Needs a display (scripts/frame-harness starts Xvfb);
// without one it says so and exits 0, so `make bench` still runs headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef DUSK_HAS_DESKTOP
#include "platform/core/Log.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Gl.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Figures {
    double median, p99, mean;
};

Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99), sum / ms.size()};
}

template <class F>
std::vector<double> timeFrames(int n, F&& frame) {
    std::vector<double> ms;
    ms.reserve(n);
    auto last = Clock::now();
    for (int i = 0; i < n; ++i) {
        frame();
        const auto now = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return ms;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace dusk;
    int frames = 600;
    if (argc > 1) frames = std::max(10, std::atoi(argv[1]));
    const std::string sceneName = argc > 2 ? argv[2] : "demo";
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
    auto bare = [&] {
        desk.poll(engine, engine.input());  // the same event pump as the game, nothing else
        desk.presentBare();
    };
    double tEngine = 0, tRender = 0, tFinish = 0, tSwap = 0;
    const bool profile = std::getenv("DUSK_HARNESS_PROFILE") != nullptr;
    auto demo = [&] {
        if (!profile) {
            engine.frame(dt);
            desk.present(engine);
            return;
        }
        auto t0 = Clock::now();
        engine.frame(dt);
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
    // Warm up both paths (shader compiles, atlas upload, first allocations).
    timeFrames(30, bare);
    timeFrames(30, demo);
    const Figures b = figures(timeFrames(frames, bare));
    const auto demoMs = timeFrames(frames, demo);
    const Figures d = figures(demoMs);
    const desktop::RenderStats& st = desk.stats();
    std::printf("frame harness: %d frames at %dx%d, vsync off\n", frames, desk.width(), desk.height());
    std::printf(
        "  scene: %zu sprites (%d in view), %zu ground and wall meshes, %d quads drawn, %d lights, %d draw calls\n",
        engine.registry<SpriteRenderer>().size(), st.sprites, engine.registry<MeshRenderer>().size(), st.quads,
        st.lights, st.drawCalls);
    std::printf("  bare clear+present: median %.2f ms, p99 %.2f ms, mean %.2f ms\n", b.median, b.p99, b.mean);
    std::printf("  %-19s median %.2f ms, p99 %.2f ms, mean %.2f ms\n", (sceneName + " scene:").c_str(), d.median, d.p99,
                d.mean);
    std::printf("  ratio scene/bare:   median %.2fx, p99 %.2fx\n", d.median / b.median, d.p99 / b.p99);
    std::printf("  target p99 < 16.7 ms: %s\n", d.p99 < 16.7 ? "met" : "NOT met");
    if (profile)
        std::printf("  per frame: engine %.2f ms, render build %.2f ms, GL finish %.2f ms, bare swap %.2f ms\n",
                    tEngine / (frames + 30), tRender / (frames + 30), tFinish / (frames + 30), tSwap / (frames + 30));
    desk.detach(engine);
    return 0;
}
#else
int main() {
    std::printf("frame harness skipped: this build has no desktop backend\n");
    return 0;
}
#endif
