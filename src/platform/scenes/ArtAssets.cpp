#include "platform/scenes/ArtAssets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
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
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

ArtCounts loadArtAssets(const std::filesystem::path& dir) {
    ArtCounts n;
    for (const auto& file : filesWith(dir / "sprites", ".sprites")) {
        PixelArtResult r = parsePixelArt(readAll(file), file.filename().string());
        for (const std::string& e : r.errors) log(e);
        n.errors += static_cast<int>(r.errors.size());
        for (PixelImage& img : r.images) {
            const Asset* sprite = Assets::add(std::make_unique<Sprite>(
                img.name, img.width, img.height, std::move(img.rgba), img.pivot, img.pixelsPerUnit));
            // Scene files name a tile's or wall's material by its sprite: every sprite is also an opaque material.
            Assets::add(std::make_unique<Material>(img.name, Color::white(), static_cast<const Sprite*>(sprite)));
            ++n.sprites;
        }
    }
    for (const auto& file : filesWith(dir / "sounds", ".sound")) {
        SoundRecipeResult r = parseSoundRecipes(readAll(file), file.filename().string());
        for (const std::string& e : r.errors) log(e);
        n.errors += static_cast<int>(r.errors.size());
        for (const SoundRecipe& rec : r.recipes) {
            Assets::add(std::make_unique<AudioClip>(rec.name, rec.length, rec.rate, renderSound(rec)));
            ++n.clips;
        }
    }
    return n;
}

bool loadGameAssets(const std::filesystem::path& dir, std::string& error) {
    // Assets live for the whole process: later sessions (a test, a scene reload) reuse them.
    static bool loaded = false;
    static std::string firstError;
    if (!loaded) {
        loaded = true;
        loadArtAssets(dir);
        std::string animError;
        std::error_code ec;
        // A data folder without animations (a test's) simply has none.
        if (std::filesystem::is_directory(dir / "animations", ec) &&
            loadAnimationControllers(dir / "animations", animError) < 0)
            firstError = animError;
    }
    error = firstError;
    return firstError.empty();
}

}  // namespace dusk
