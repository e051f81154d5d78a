#pragma once
// Loads our own art at start-up: every assets/sprites/*.sprites file becomes
// Sprite assets and every assets/sounds/*.sound file becomes AudioClip assets,
// by name. Bad lines are logged and skipped; the rest still loads.
#include <filesystem>

namespace dusk {

struct ArtCounts {
    int sprites = 0, clips = 0, errors = 0;
};

// The assets folder of the source tree (DUSK_SOURCE_DIR) unless given.
std::filesystem::path defaultAssetsDir();
ArtCounts loadArtAssets(const std::filesystem::path& assetsDir);

}  // namespace dusk
