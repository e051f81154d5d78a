// Start-up cost of our own art: every sprite parsed and packed into one atlas
// (copying the pixels in), and every sound recipe synthesised, against a
// baseline of merely reading the same files. The goal for the whole set is
// under 100 ms; each case reports its mean in ms, its share of that budget and
// how many times the baseline it costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/audio/SoundSynth.h"
#include "platform/core/ReadFile.h"
#include "platform/render/PixelArt.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"

namespace dusk {
namespace {
namespace fs = std::filesystem;
// Times the asset work as plain functions that take nothing and return a size, so run can accept
// any of them as a template argument and hand the result to DoNotOptimize, which keeps the
// compiler from dropping the work. Each workload fetches its files through readAll, so disk reads
// are part of every timed pass and the ratio to readOnly shows what parsing, packing and synthesis
// add. The PCM cache case depends on order: fill the cache, time the run, then delete the
// directory.
constexpr double kBudgetMs = 100;

// Pairs of file name and contents, in whatever order the directory yields them. A folder that
// can't be opened gives an empty list instead of an exception, because the iterator takes an error
// code.
std::vector<std::pair<std::string, std::string>> readAll(const char* sub, const char* ext) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(assetsDir() / sub, ec)) {
        if (e.path().extension() != ext) continue;
        std::string text, why;
        if (readFileText(e.path(), text, why) == ReadResult::Ok) out.emplace_back(e.path().filename().string(), text);
    }
    return out;
}

size_t packSprites() {
    std::vector<PixelImage> images;
    for (auto& [name, text] : readAll("sprites", ".sprites")) {
        auto r = parsePixelArt(text, name);
        for (auto& img : r.images) images.push_back(std::move(img));
    }
    std::vector<std::pair<int, int>> sizes;
    for (const auto& img : images) sizes.push_back({img.width, img.height});
    std::vector<AtlasSlot> slots;
    const int width = 1024;
    // At least one row, so a packed height of 0 still gives a valid 1024 x 1 atlas of 4096 bytes.
    const int height = std::max(1, packAtlas(sizes, width, 2, slots));
    std::vector<uint8_t> atlas(static_cast<size_t>(width) * height * 4);
    // Slot i belongs to image i, since sizes was filled in image order. Rows are copied one at a
    // time because neighbouring rows of a sprite lie 1024 pixels apart in the atlas: row 2 of a
    // sprite at (10, 3) starts at byte (5 * 1024 + 10) * 4 = 20520.
    for (size_t i = 0; i < images.size(); ++i)
        for (int y = 0; y < images[i].height; ++y)
            std::memcpy(&atlas[(static_cast<size_t>(slots[i].y + y) * width + slots[i].x) * 4],
                        &images[i].rgba[static_cast<size_t>(y) * images[i].width * 4],
                        static_cast<size_t>(images[i].width) * 4);
    return atlas.size();
}

size_t synthesiseSounds() {
    size_t samples = 0;
    for (auto& [name, text] : readAll("sounds", ".sound"))
        for (const SoundRecipe& r : parseSoundRecipes(text, name).recipes) samples += renderSound(r).size();
    return samples;
}

// Start-up as the game does it: sounds read back from the PCM cache (warmed once before timing).
fs::path benchCache() {
    // The static makes the directory on the first call and returns the same path afterwards; the
    // process id keeps simultaneous runs apart.
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("dusk-art-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}
// Still reads and parses the recipes, so it differs from synthesiseSounds just in the rendering
// step.
size_t soundsFromCache() {
    size_t samples = 0;
    for (auto& [name, text] : readAll("sounds", ".sound"))
        for (const SoundRecipe& r : parseSoundRecipes(text, name).recipes)
            samples += renderSoundCached(r, benchCache()).size();
    return samples;
}

// Covers both folders, so the sprite-only and sound-only cases are also compared with reading the
// whole set.
size_t readOnly() {
    size_t bytes = 0;
    for (auto& [n, t] : readAll("sprites", ".sprites")) bytes += t.size();
    for (auto& [n, t] : readAll("sounds", ".sound")) bytes += t.size();
    return bytes;
}

double msOf(size_t (*work)(), int reps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) benchmark::DoNotOptimize(work());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / reps;
}

template <size_t (*Work)()>
void run(benchmark::State& state) {
    // Measured before the state loop, so these five passes stay out of the benchmark's own time.
    const double baseline = msOf(readOnly, 5);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(Work());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ms"] = ms;
    // With a mean of 25 ms and a baseline of 2 ms this gives 25 percent, and x_baseline becomes
    // 12.5.
    state.counters["pct_of_100ms"] = 100 * ms / kBudgetMs;
    state.counters["baseline_read_ms"] = baseline;
    state.counters["x_baseline"] = baseline > 0 ? ms / baseline : 0;
}

size_t wholeSet() { return packSprites() + synthesiseSounds(); }
size_t wholeSetCached() { return packSprites() + soundsFromCache(); }

void BM_ReadArtFilesBaseline(benchmark::State& s) { run<readOnly>(s); }
void BM_ParseAndPackEverySprite(benchmark::State& s) { run<packSprites>(s); }
void BM_SynthesiseEverySound(benchmark::State& s) { run<synthesiseSounds>(s); }
void BM_WholeArtSetAtStartup(benchmark::State& s) { run<wholeSet>(s); }
BENCHMARK(BM_ReadArtFilesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndPackEverySprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeArtSetAtStartup)->Unit(benchmark::kMillisecond);
void BM_WholeArtSetWithPcmCache(benchmark::State& s) {
    soundsFromCache();  // the first run of a recipe renders and stores it
    run<wholeSetCached>(s);
    std::error_code ec;
    fs::remove_all(benchCache(), ec);
}
BENCHMARK(BM_WholeArtSetWithPcmCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dusk

BENCHMARK_MAIN();
