// Feeds arbitrary text to the sprite text reader and packs what it accepts.
// Every image it returns is whole (width x height pixels of RGBA, a name),
// every error names the file and line, and the packer places each image
// inside the atlas without overlaps.
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/PixelArt.h"

namespace dusk {

inline std::string checkSpriteInput(std::string_view text) {
    const PixelArtResult r = parsePixelArt(text, "fuzz.sprites");
    for (const std::string& e : r.errors)
        if (e.rfind("fuzz.sprites:", 0) != 0) return "an error that names no file: " + e;
    std::vector<std::pair<int, int>> sizes;
    for (const PixelImage& img : r.images) {
        if (img.name.empty()) return "a sprite without a name";
        if (img.width <= 0 || img.height <= 0) return "an empty sprite: " + img.name;
        if (img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
            return "pixels do not fill the sprite: " + img.name;
        if (!std::isfinite(img.pivot.x) || !std::isfinite(img.pivot.y) || !(img.pixelsPerUnit > 0) ||
            !std::isfinite(img.pixelsPerUnit))
            return "a sprite with an unusable pivot or scale: " + img.name;
        sizes.emplace_back(img.width, img.height);
    }
    constexpr int atlasWidth = 1024, padding = 1;
    std::vector<AtlasSlot> slots;
    const int height = packAtlas(sizes, atlasWidth, padding, slots);
    bool tooWide = false;
    for (auto& [w, h] : sizes) tooWide = tooWide || w > atlasWidth;
    if (height < 0) return tooWide ? "" : "refused to pack sprites that fit";
    if (slots.size() != sizes.size()) return "a sprite without a place in the atlas";
    for (size_t i = 0; i < slots.size(); ++i) {
        const AtlasSlot& a = slots[i];
        if (a.w != sizes[i].first || a.h != sizes[i].second) return "a place of the wrong size";
        if (a.x < 0 || a.y < 0 || a.x + a.w > atlasWidth || a.y + a.h > height) return "a place outside the atlas";
    }
    // Overlap check on small inputs only (it is quadratic).
    if (slots.size() <= 64)
        for (size_t i = 0; i < slots.size(); ++i)
            for (size_t j = i + 1; j < slots.size(); ++j) {
                const AtlasSlot &a = slots[i], &b = slots[j];
                if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    return "two sprites share atlas pixels";
            }
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkSpriteInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
