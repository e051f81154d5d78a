#pragma once
// Loads our own art at start-up: every assets/sprites/*.sprites file becomes
// Sprite assets and every assets/sounds/*.sound file becomes AudioClip assets,
// by name. Bad lines are logged and skipped; the rest still loads.
#include <filesystem>
#include <string>
#include <vector>

namespace dusk {

struct ArtCounts {
    int sprites = 0, clips = 0, errors = 0;
    std::vector<std::string> unreadable;  // "cannot read FILE: why", one per file
};

struct SoundRecipe;
// Where rendered sounds are kept between runs: $DUSK_PCM_CACHE (empty: none), else
// $XDG_CACHE_HOME/dusk-acre/pcm or ~/.cache/dusk-acre/pcm.
std::filesystem::path pcmCacheDir();
// renderSound's samples, read back from `cacheDir` when this very recipe was rendered
// before, else rendered and stored there. An empty dir renders every time.
std::vector<float> renderSoundCached(const SoundRecipe& recipe, const std::filesystem::path& cacheDir);

ArtCounts loadArtAssets(const std::filesystem::path& assetsDir);
// Sprites, sounds and animation controllers, once per process. Bad art lines are
// logged and skipped; an art file that cannot be read and a bad animation
// controller are data errors (false, with why).
bool loadGameAssets(const std::filesystem::path& assetsDir, std::string& error);

}  // namespace dusk
