#pragma once
// Our pixel art is kept as text so that it reads and diffs in review:
//
//   palette                      # a block of "<char> <RRGGBB[AA]>" lines, shared by the sprites after it
//   g 4a7a32
//   . 00000000
//   sprite grass                 # a sprite: name, then optional settings, then rows
//   pivot 0.5 0                  # as fractions of the size, from the bottom left
//   ppu 16                       # pixels per world unit
//   rows
//   gggg
//   g.gg
//   end
//
// Lines starting with '#' are comments. Every row of a sprite has the same width.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace dusk {

struct PixelImage {
    std::string name;
    int width = 0, height = 0;
    Vec2 pivot{0.5f, 0.0f};
    float pixelsPerUnit = 16;
    std::vector<uint8_t> rgba;  // top row first
};

struct PixelArtResult {
    std::vector<PixelImage> images;
    std::vector<std::string> errors;  // "file:line: what"
};

PixelArtResult parsePixelArt(std::string_view text, std::string_view fileName = "sprites");

// Places rectangles into a square-ish atlas of the given width by shelves, tallest
// first, with `padding` pixels between them. Returns the height used, or -1 when
// something is wider than the atlas.
struct AtlasSlot {
    int x = 0, y = 0, w = 0, h = 0;
};
int packAtlas(const std::vector<std::pair<int, int>>& sizes, int atlasWidth, int padding,
              std::vector<AtlasSlot>& slots);

}  // namespace dusk
