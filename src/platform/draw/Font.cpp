/*
 * Decodes UTF-8 and turns a font file into a single-channel atlas plus a table of quads and
 * advances keyed by code point. load() fills the bitmap, the vertical metrics and the glyph table
 * at one bake size. glyph() and measure() then only read that table, and measure() scales its
 * result by the ratio of the wanted size to the bake size.
 */
#include "platform/draw/Font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace dusk {

// Needs i < s.size(), as the first byte is read unchecked. At least one byte is consumed per call,
// so loops over broken text still end.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; 0x80 to 0xbf cannot lead and gives
    // -1.
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0) return 0xfffd;
    // Keeps the payload bits of the lead byte. For E2 80 A2, extra is 2 and the mask 0x0f, so cp
    // goes 0x2, 0x80, 0x2022.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a fresh start.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

std::filesystem::path FontAtlas::defaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

bool FontAtlas::load(const std::filesystem::path& ttf, float bakeSize, std::string& error) {
    std::ifstream in(ttf, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read font " + ttf.string();
        return false;
    }
    // In one read: a character at a time was a visible part of the start-up.
    const std::streamoff size = in.tellg();
    std::vector<unsigned char> data(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (size <= 0 || !in.read(reinterpret_cast<char*>(data.data()), size)) {
        error = "cannot read font " + ttf.string();
        return false;
    }
    // info points into data rather than copying it, so data must stay alive until packing and the
    // glyph lookups are done.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: " + ttf.string();
        return false;
    }
    bakeSize_ = bakeSize;
    const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale;
    descent_ = desc * scale;
    lineGap_ = gap * scale;

    // ASCII, Latin-1 (accents, the Spanish marks), and the symbols the pad glyphs use.
    std::vector<int> codepoints;
    for (int c = 32; c < 127; ++c) codepoints.push_back(c);
    for (int c = 160; c < 256; ++c) codepoints.push_back(c);
    for (int c : {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x25A1, 0x25B3, 0x25CB, 0x25CF, 0x2715, 0xfffd})
        codepoints.push_back(c);

    width = 1024;
    height = 1024;
    alpha.assign(static_cast<size_t>(width) * height, 0);
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = bakeSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 1, nullptr)) {
        error = "font packing failed";
        return false;
    }
    stbtt_PackSetOversampling(&pc, 2, 2);
    const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "font atlas too small";
        return false;
    }
    glyphs_.clear();
    for (size_t i = 0; i < codepoints.size(); ++i) {
        // Code points the font lacks come back as empty boxes; leave them out.
        if (codepoints[i] > 32 && !stbtt_FindGlyphIndex(&info, codepoints[i])) continue;
        // The pen starts at 0 for each glyph, so the quad is relative to it and x ends up as the
        // advance.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), width, height, static_cast<int>(i), &x, &y, &q, 0);
        glyphs_[static_cast<uint32_t>(codepoints[i])] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
    }
    missing_ = glyphs_.count('?') ? glyphs_['?'] : Glyph{};
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : missing_;
}

// Sums advances at bake size, without kerning, then scales: advances totalling 60 at bake size 32
// measure 30 at size 16.
float FontAtlas::measure(std::string_view s, float size) const {
    float w = 0;
    for (size_t i = 0; i < s.size();) w += glyph(nextCodepoint(s, i)).advance;
    return w * size / bakeSize_;
}

}  // namespace dusk
