#pragma once
// A TrueType font rasterised once into an alpha atlas (stb_truetype), with
// the metrics that text layout needs. CPU only: the renderer uploads `alpha`.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dusk {

// Next code point of UTF-8 text at `i` (advanced); U+FFFD for broken bytes.
uint32_t nextCodepoint(std::string_view s, size_t& i);

class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // quad from the pen on the baseline, in atlas pixels of bakeSize (y down)
        float u0, v0, u1, v1;
        float advance;
    };
    // The system font the game uses.
    static std::filesystem::path defaultFontPath();

    bool load(const std::filesystem::path& ttf, float bakeSize, std::string& error);
    bool loaded() const { return !glyphs_.empty(); }
    // The glyph for a code point, or '?' when the font lacks it.
    const Glyph& glyph(uint32_t codepoint) const;
    // Width of a line of text at a font size in pixels.
    float measure(std::string_view utf8, float size) const;
    float ascent(float size) const { return ascent_ * size / bakeSize_; }
    float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / bakeSize_; }
    float scaleFor(float size) const { return size / bakeSize_; }

    int width = 0, height = 0;
    std::vector<uint8_t> alpha;

private:
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph missing_{};
    float bakeSize_ = 32, ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace dusk
