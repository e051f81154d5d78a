#include "platform/scenes/ArtAssets.h"

#include <algorithm>
#include <cstdlib>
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
}  // namespace

ArtCounts loadArtAssets(const std::filesystem::path& dir) {
    ArtCounts n;
    std::string text;
    for (const auto& file : filesWith(dir / "sprites", ".sprites")) {
        if (!readArt(file, text, n)) continue;
        PixelArtResult r = parsePixelArt(text, file.filename().string());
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
        if (!readArt(file, text, n)) continue;
        SoundRecipeResult r = parseSoundRecipes(text, file.filename().string());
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
