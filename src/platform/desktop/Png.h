#pragma once
// Screenshots: RGBA pixels to a PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace dusk::desktop {

// `bottomUp` for pixels read back from GL (first row is the bottom one).
// Alpha is forced opaque: a screenshot is what the player saw.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              bool bottomUp);

}  // namespace dusk::desktop
