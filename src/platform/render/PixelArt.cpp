/*
 * Turns text sprite descriptions into RGBA images and computes where rectangles go in an atlas.
 * The parser walks the text once, line by line, and a mode decides what each line may be. Rows are
 * gathered until "end" and only then turned into pixels through the palette, which carries over
 * from sprite to sprite. Problems are collected as messages and parsing goes on, so one bad sprite
 * does not cost the others. The atlas packer is independent of the parser and sees only sizes.
 */
#include "platform/render/PixelArt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

namespace dusk {
namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Six digits get full alpha, so "4a7a32" becomes 0x4a7a32ff; eight are taken as RRGGBBAA. `out` is
// left alone on failure.
bool parseHexColour(std::string_view hex, uint32_t& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    // from_chars stops quietly at the first non-hex character, so the end pointer must be compared
    // too: "4a7a3x" would otherwise pass as five digits.
    if (ec != std::errc() || p != hex.data() + hex.size()) return false;
    out = hex.size() == 6 ? (v << 8) | 0xff : v;
    return true;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool toFloat(std::string_view s, float& out) {
    // strtof needs a terminated string, which a view into the middle of the text does not give.
    std::string tmp(s);
    char* end = nullptr;
    const float v = std::strtof(tmp.c_str(), &end);
    // "inf", "nan" and numbers past a float's range are no pivot or scale; a refused one changes nothing.
    if (tmp.empty() || !end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

PixelArtResult parsePixelArt(std::string_view text, std::string_view fileName) {
    PixelArtResult result;
    std::map<char, uint32_t> palette;
    enum class Mode { Top, Palette, Settings, Rows } mode = Mode::Top;
    PixelImage current;
    std::vector<std::string> rows;
    int rowsStart = 0;
    int lineNo = 0;
    auto error = [&](int line, const std::string& what) {
        result.errors.push_back(std::string(fileName) + ":" + std::to_string(line) + ": " + what);
    };
    // Resolves the gathered rows against the palette as it stands at "end". The first row sets the
    // width, and the first bad row or colour drops the whole sprite with one error.
    auto finish = [&](int line) {
        if (rows.empty()) {
            error(line, "sprite \"" + current.name + "\" has no rows");
            return;
        }
        current.width = static_cast<int>(rows[0].size());
        current.height = static_cast<int>(rows.size());
        current.rgba.assign(static_cast<size_t>(current.width) * current.height * 4, 0);
        bool ok = true;
        for (size_t y = 0; y < rows.size() && ok; ++y) {
            if (static_cast<int>(rows[y].size()) != current.width) {
                error(rowsStart + static_cast<int>(y), "row is " + std::to_string(rows[y].size()) +
                                                           " wide, the sprite is " + std::to_string(current.width));
                ok = false;
                break;
            }
            for (int x = 0; x < current.width; ++x) {
                auto it = palette.find(rows[y][x]);
                if (it == palette.end()) {
                    error(rowsStart + static_cast<int>(y),
                          std::string("colour '") + rows[y][x] + "' is not in the palette");
                    ok = false;
                    break;
                }
                // Four bytes per pixel, rows from the top: in a sprite 4 wide, x 1 of row 1 starts
                // at byte (1 * 4 + 1) * 4 = 20.
                uint8_t* px = &current.rgba[(y * current.width + x) * 4];
                px[0] = (it->second >> 24) & 0xff;
                px[1] = (it->second >> 16) & 0xff;
                px[2] = (it->second >> 8) & 0xff;
                px[3] = it->second & 0xff;
            }
        }
        // `current` is moved from here; the next "sprite" line assigns a fresh image before it is
        // used again.
        if (ok) result.images.push_back(std::move(current));
    };

    std::string_view rest = text;
    // The second condition gives one more pass when the text runs out inside a sprite's rows, so
    // the missing "end" is reported.
    while (!rest.empty() || mode == Mode::Rows) {
        if (rest.empty()) {
            error(lineNo, "sprite \"" + current.name + "\" is missing its \"end\"");
            break;
        }
        const size_t nl = rest.find('\n');
        std::string_view raw = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        ++lineNo;
        std::string_view line = trim(raw);
        // Tested before comments and keywords: inside rows a line starting with '#' or reading
        // "palette" is pixels, and only "end" leaves this mode.
        if (mode == Mode::Rows) {
            if (line == "end") {
                finish(lineNo);
                mode = Mode::Top;
            } else if (!line.empty()) {
                if (rows.empty()) rowsStart = lineNo;
                rows.emplace_back(line);
            }
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        // The trimmed line is not empty here, so there is at least one word and w[0] exists.
        auto w = words(line);
        if (w[0] == "palette") {
            // The map is not cleared: a later block adds colours or replaces those with the same
            // character, while finished sprites keep their pixels.
            mode = Mode::Palette;
        } else if (w[0] == "sprite") {
            if (w.size() != 2) {
                error(lineNo, "\"sprite\" needs one name");
                mode = Mode::Top;
                continue;
            }
            current = PixelImage{};
            current.name = std::string(w[1]);
            rows.clear();
            mode = Mode::Settings;
        } else if (mode == Mode::Settings && w[0] == "pivot" && w.size() == 3) {
            if (!toFloat(w[1], current.pivot.x) || !toFloat(w[2], current.pivot.y)) error(lineNo, "bad pivot");
        } else if (mode == Mode::Settings && w[0] == "ppu" && w.size() == 2) {
            // toFloat has already stored a zero or negative value when the second test refuses it,
            // hence the reset to 16. The error does not drop the sprite.
            if (!toFloat(w[1], current.pixelsPerUnit) || current.pixelsPerUnit <= 0) {
                error(lineNo, "bad ppu");
                current.pixelsPerUnit = 16;
            }
        } else if (mode == Mode::Settings && w[0] == "rows") {
            mode = Mode::Rows;
        } else if (mode == Mode::Palette && w.size() == 2 && w[0].size() == 1) {
            uint32_t c = 0;
            if (!parseHexColour(w[1], c))
                error(lineNo, "bad colour \"" + std::string(w[1]) + "\"");
            else
                palette[w[0][0]] = c;
        } else {
            error(lineNo, "unexpected \"" + std::string(line) + "\"");
        }
    }
    return result;
}

// Slots come back in the order of `sizes`, whatever order they were placed in. With width 20 and
// padding 1, sizes 10x8 and 10x16 put the taller at (1, 1); the other would need 12 + 10 + 1 = 23,
// so it opens a shelf at (1, 18) and the height used is 18 + 8 + 1 = 27.
int packAtlas(const std::vector<std::pair<int, int>>& sizes, int atlasWidth, int padding,
              std::vector<AtlasSlot>& slots) {
    slots.assign(sizes.size(), {});
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices leaves the caller's list untouched, and the stable sort keeps equal heights
    // in input order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const auto [w, h] = sizes[i];
        // Checked before wrapping, so a rectangle moved to a new shelf is sure to fit there. After
        // -1 the slots are only partly filled.
        if (w + 2 * padding > atlasWidth) return -1;
        if (x + w + padding > atlasWidth) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        slots[i] = {x, y, w, h};
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return sizes.empty() ? 0 : y + shelf + padding;
}

}  // namespace dusk
