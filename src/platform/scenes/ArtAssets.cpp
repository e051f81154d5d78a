#include "platform/scenes/ArtAssets.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/render/PixelArt.h"
#include "platform/render/Sprite.h"

namespace dusk {
namespace {
std::vector<std::filesystem::path> filesWith(const std::filesystem::path& dir, const char* ext) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ext) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}
// An art file that cannot be read is said so (once), never taken for an empty one.
bool readArt(const std::filesystem::path& p, std::string& text, ArtCounts& n) {
    std::string why;
    if (readFileText(p, text, why) == ReadResult::Ok) return true;
    log(why);
    ++n.errors;
    n.unreadable.push_back(why);
    return false;
}

// Rendered PCM is kept on disk keyed by everything the recipe says, so an
// unchanged recipe is read back instead of synthesised again at start-up.
// Bump kSynthVersion when renderSound itself changes what it produces.
constexpr uint64_t kSynthVersion = 1;

uint64_t recipeKey(const SoundRecipe& r) {
    uint64_t h = 1469598103934665603ull ^ kSynthVersion;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(r.name.data(), r.name.size());
    mix(&r.length, sizeof r.length);
    mix(&r.rate, sizeof r.rate);
    for (const SynthLayer& l : r.layers) {
        const float f[] = {l.freq,        l.freqEnd,      l.gain,    l.start,       l.stop,
                           l.attack,      l.decay,        l.release, l.vibratoRate, l.vibratoDepth,
                           l.tremoloRate, l.tremoloDepth, l.lowpass, l.highpass,    l.duty};
        const int wave = static_cast<int>(l.wave);
        mix(&wave, sizeof wave);
        mix(f, sizeof f);
        mix(&l.seed, sizeof l.seed);
    }
    return h;
}

}  // namespace

std::filesystem::path pcmCacheDir() {
    if (const char* d = std::getenv("DUSK_PCM_CACHE"); d)
        return *d ? std::filesystem::path(d) : std::filesystem::path();
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::filesystem::path(x) / "dusk-acre" / "pcm";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "dusk-acre" / "pcm";
    return {};
}

// The cached samples, or freshly rendered ones (then stored). A cache that cannot be
// read or written only costs the time; a file of the wrong size is rendered again.
std::vector<float> renderSoundCached(const SoundRecipe& r, const std::filesystem::path& dir) {
    if (dir.empty()) return renderSound(r);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(recipeKey(r)));
    const std::filesystem::path file = dir / name;
    const size_t n = static_cast<size_t>(std::max(1.0f, r.length * r.rate));
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == n * sizeof(float) && !ec) {
        std::vector<float> s(n);
        std::ifstream in(file, std::ios::binary);
        if (in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(n * sizeof(float)))) return s;
    }
    std::vector<float> s = renderSound(r);
    std::filesystem::create_directories(dir, ec);
    // Written beside and renamed, so a reader in another process never sees half a file.
    const std::filesystem::path tmp = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size() * sizeof(float)));
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            return s;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return s;
}

std::vector<std::vector<float>> renderSoundsCached(const std::vector<SoundRecipe>& recipes,
                                                   const std::filesystem::path& cacheDir) {
    std::vector<std::vector<float>> out(recipes.size());
    // The costliest first (samples times layers), so one long loop does not start last.
    std::vector<size_t> order(recipes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto cost = [&](size_t i) { return recipes[i].length * recipes[i].rate * (1 + recipes[i].layers.size()); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < order.size();)
            out[order[k]] = renderSoundCached(recipes[order[k]], cacheDir);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < recipes.size(); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return out;
}

ArtCounts loadArtAssets(const std::filesystem::path& dir) {
    ArtCounts n;
    std::string text;
    for (const auto& file : filesWith(dir / "sprites", ".sprites")) {
        if (!readArt(file, text, n)) continue;
        PixelArtResult r = parsePixelArt(text, file.filename().string());
        for (const std::string& e : r.errors) log(e);
        n.errors += static_cast<int>(r.errors.size());
        for (PixelImage& img : r.images) {
            bool seeThrough = false;
            for (size_t i = 3; i < img.rgba.size() && !seeThrough; i += 4) seeThrough = img.rgba[i] < 255;
            const Asset* sprite = Assets::add(std::make_unique<Sprite>(
                img.name, img.width, img.height, std::move(img.rgba), img.pivot, img.pixelsPerUnit));
            // Scene files name a tile's or wall's material by its sprite: every sprite is also a material,
            // opaque unless the picture has see-through pixels (a faded roof must show the room under it).
            Assets::add(
                std::make_unique<Material>(img.name, Color::white(), static_cast<const Sprite*>(sprite), seeThrough));
            ++n.sprites;
        }
    }
    const std::filesystem::path cache = pcmCacheDir();
    std::vector<SoundRecipe> recipes;
    for (const auto& file : filesWith(dir / "sounds", ".sound")) {
        if (!readArt(file, text, n)) continue;
        SoundRecipeResult r = parseSoundRecipes(text, file.filename().string());
        for (const std::string& e : r.errors) log(e);
        n.errors += static_cast<int>(r.errors.size());
        for (SoundRecipe& rec : r.recipes) recipes.push_back(std::move(rec));
    }
    // Rendered side by side, added in file order: the same clips as one by one.
    std::vector<std::vector<float>> pcm = renderSoundsCached(recipes, cache);
    for (size_t i = 0; i < recipes.size(); ++i) {
        const SoundRecipe& rec = recipes[i];
        Assets::add(std::make_unique<AudioClip>(rec.name, rec.length, rec.rate, std::move(pcm[i])));
        ++n.clips;
    }
    return n;
}

bool loadGameAssets(const std::filesystem::path& dir, std::string& error) {
    // Assets live for the whole process: later sessions (a test, a scene reload) reuse them.
    static bool loaded = false;
    static std::string firstError;
    if (!loaded) {
        loaded = true;
        const ArtCounts art = loadArtAssets(dir);
        // An unreadable art file is a data error: every sprite in it would be reported missing by name.
        for (const std::string& why : art.unreadable) firstError += (firstError.empty() ? "" : "\n") + why;
        std::string animError;
        std::error_code ec;
        // A data folder without animations (a test's) simply has none.
        if (std::filesystem::is_directory(dir / "animations", ec) &&
            loadAnimationControllers(dir / "animations", animError) < 0)
            firstError += (firstError.empty() ? "" : "\n") + animError;
    }
    error = firstError;
    return firstError.empty();
}

}  // namespace dusk
