#pragma once
// Loads our own art at start-up: every assets/sprites/*.sprites file becomes
// Sprite assets and every assets/sounds/*.sound file becomes AudioClip assets,
// by name. Bad lines are logged and skipped; the rest still loads.
#include <filesystem>
#include <string>

namespace dusk {

struct ArtCounts {
    int sprites = 0, clips = 0, errors = 0;
};

ArtCounts loadArtAssets(const std::filesystem::path& assetsDir);
// Sprites, sounds and animation controllers, once per process. Bad art lines are
// logged and skipped; a bad animation controller is a data error (false, with why).
bool loadGameAssets(const std::filesystem::path& assetsDir, std::string& error);

}  // namespace dusk
