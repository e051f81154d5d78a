/*
 * Turns art files on disk into things that can be looked at or measured outside the game: a sheet
 * of pixels, PNG and WAV bytes, and loudness figures. The sheet is built in passes: parse the
 * sprite files, collect headings and cells that point at the parsed images, measure them, place
 * them in rows, then paint through Canvas. Measuring and painting must agree on frame widths and
 * gaps, because painting walks the frames again instead of storing their positions. The encoders
 * work in memory and writeBytes does the disk output, so a caller chains build or render, encode,
 * then write.
 */
#include "platform/scenes/ArtTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/audio/SoundSynth.h"
#include "platform/core/NearestName.h"
#include "platform/core/ReadFile.h"
#include "platform/render/PixelArt.h"

namespace dusk {
namespace fs = std::filesystem;

namespace {
// ---- PNG -------------------------------------------------------------------
uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    // Built on first use: entry i is the checksum state after feeding byte i through eight shift
    // steps, so the loop below handles a byte per lookup.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverted on entry and again on return, so a result can be passed back in as crc to continue
    // over a second buffer.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, the order PNG uses for its numbers and zlib for its closing
// checksum. WAV needs the opposite order and has its own writer.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written. For IEND, with no data, it runs over just the four type letters.
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + at, out.size() - at));
}

// ---- Labels: a 3x5 font of our own, enough for asset names -----------------
const std::map<char, std::array<uint8_t, 5>>& glyphs() {
    // Five rows from top to bottom, three bits a row, with 4 as the left pixel and 1 as the right.
    // '1' is 2, 6, 2, 2, 7: a dot in the middle, two dots on the left, two more middle dots, then
    // a full base. Letters are stored in lower case, and '?' must stay because text() falls back
    // to it.
    static const std::map<char, std::array<uint8_t, 5>> g = {
        {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
        {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
        {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}},
        {'c', {3, 4, 4, 4, 3}}, {'d', {6, 5, 5, 5, 6}}, {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}},
        {'g', {3, 4, 5, 5, 3}}, {'h', {5, 5, 7, 5, 5}}, {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 2}},
        {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}}, {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}},
        {'o', {2, 5, 5, 5, 2}}, {'p', {6, 5, 6, 4, 4}}, {'q', {2, 5, 5, 6, 3}}, {'r', {6, 5, 6, 5, 5}},
        {'s', {3, 4, 2, 1, 6}}, {'t', {7, 2, 2, 2, 2}}, {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}},
        {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}}, {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}},
        {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {':', {0, 2, 0, 2, 0}},
        {'/', {1, 1, 2, 4, 4}}, {'?', {7, 1, 3, 0, 2}}, {' ', {0, 0, 0, 0, 0}},
    };
    return g;
}

constexpr int kLabelScale = 2;
// Three columns of dots plus one blank column, so 8 pixels a character at scale 2.
constexpr int kGlyphAdvance = 4 * kLabelScale;
// 10 pixels of glyph and 4 to spare; text is drawn 2 pixels down, which leaves 2 above and 2
// below.
constexpr int kLabelHeight = 5 * kLabelScale + 4;
constexpr int kSheetWidth = 1600;
constexpr int kGap = 8;

int labelWidth(const std::string& s) { return static_cast<int>(s.size()) * kGlyphAdvance; }

// Paints into an image it does not own, so the image must have its final size before drawing
// starts. Drawing outside the edges is clipped, and painted pixels end up opaque.
struct Canvas {
    RgbaImage& img;
    void fill(int x0, int y0, int w, int h, uint32_t rgb) {
        for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
                // Rows are packed without padding at 4 bytes a pixel, hence the index (y * width +
                // x) * 4. The product is taken as size_t so a tall sheet does not overflow int.
                uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
                p[0] = rgb >> 16, p[1] = (rgb >> 8) & 0xff, p[2] = rgb & 0xff, p[3] = 255;
            }
    }
    void text(int x, int y, const std::string& s, uint32_t rgb) {
        for (char c : s) {
            // The cast to unsigned char matters: tolower is undefined for negative values, which a
            // plain char can hold for bytes past 127.
            const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto it = glyphs().find(lc);
            const auto& rows = it != glyphs().end() ? it->second : glyphs().at('?');
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (rows[r] & (4 >> b))
                        fill(x + b * kLabelScale, y + r * kLabelScale, kLabelScale, kLabelScale, rgb);
            x += kGlyphAdvance;
        }
    }
    // The sprite over a checkerboard, so see-through pixels read as such.
    void sprite(int x0, int y0, const PixelImage& s, int scale) {
        for (int y = 0; y < s.height * scale; ++y)
            for (int x = 0; x < s.width * scale; ++x) {
                const int px = x0 + x, py = y0 + y;
                if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
                // Dividing by scale repeats a source pixel scale times each way, which keeps hard
                // pixel edges. A scale of 0 would divide by zero; scaleFor returns at least 1.
                const uint8_t* src = &s.rgba[(static_cast<size_t>(y / scale) * s.width + x / scale) * 4];
                // The squares are 4 sheet pixels wide whatever the scale, counted from the
                // sprite's own corner.
                const int back = ((x / 4 + y / 4) & 1) ? 0x55 : 0x44;
                uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
                // Ordinary alpha blending in whole numbers: colour 200 at alpha 128 over 0x44 (68)
                // gives (200 * 128 + 68 * 127) / 255 = 134.
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>((src[k] * src[3] + back * (255 - src[3])) / 255);
                p[3] = 255;
            }
    }
};

// How much bigger a sprite is drawn: small ones large enough to judge, big ones whole.
int scaleFor(const PixelImage& s) {
    const int side = std::max(s.width, s.height);
    // Whole-number steps aiming at 96 pixels on the longer side: 16 gives 6, 40 gives 2, and 100
    // gives 0, which the clamp lifts to 1. The inner max keeps an empty image from dividing by
    // zero.
    return std::clamp(96 / std::max(1, side), 1, 6);
}

// One thing to place on the sheet. The frames point into the image list of buildContactSheet and
// are not owned; w and h stay 0 until the layout pass fills them in.
struct Item {
    enum Kind { Heading, Cell } kind = Cell;
    std::string label;
    std::vector<const PixelImage*> frames;  // null: a frame with no sprite
    int scale = 1;
    int w = 0, h = 0;
};
}  // namespace

// Expects rgba to hold exactly the rows that width and height promise, as they are copied without
// a check.
std::vector<uint8_t> encodePng(const RgbaImage& image) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(image.width));
    put32(ihdr, static_cast<uint32_t>(image.height));
    // Bit depth 8, colour type 6 (RGB with alpha), then the standard compression and filter
    // methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(out, "IHDR", ihdr);
    // Raw scanlines (filter 0) in stored deflate blocks of at most 65535 bytes.
    std::vector<uint8_t> raw;
    const size_t stride = static_cast<size_t>(image.width) * 4;
    raw.reserve((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.rgba.begin() + y * stride, image.rgba.begin() + (y + 1) * stride);
    }
    // The zlib header that must precede the deflate blocks; the checksum at the end of z closes
    // the same wrapper.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // Blocks ignore row boundaries. The loop body runs at least once, so even an image with no
    // rows gets the final block a deflate stream must have.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // The block header: 1 marks the last block, and the type bits stay 0 for stored. The
        // length and its bitwise complement follow, low byte first.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(n & 0xff), z.push_back(n >> 8);
        z.push_back(~n & 0xff), z.push_back((~n >> 8) & 0xff);
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    // Adler-32 over the unpacked bytes, not over the block headers. Reducing at each step keeps
    // both sums below 65521, so they fit the two halves of one 32-bit number.
    for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    put32(z, (b << 16) | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int rate, int channels) {
    std::vector<uint8_t> out;
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Counts the samples of both channels together at two bytes apiece, so stereo needs no further
    // factor here.
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    le(36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    const auto ch = static_cast<uint32_t>(channels);
    // In order: fmt size 16, format 1 (plain PCM), channels, sample rate and bytes per second. The
    // next line adds the bytes per frame and the bits per sample.
    le(16, 4), le(1, 2), le(ch, 2), le(static_cast<uint32_t>(rate), 4), le(static_cast<uint32_t>(rate) * 2 * ch, 4);
    le(2 * ch, 2), le(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le(data, 4);
    for (float s : samples) {
        // Clamped first so loud samples flatten instead of wrapping round to the other sign.
        // Scaling by 32767 keeps it symmetric: -1 becomes -32767 and 0.5 becomes 16384 after
        // rounding.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        le(static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xffff, 2);
    }
    return out;
}

bool writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream f(file, std::ios::binary);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both a failed open, where the write was skipped, and a failed write.
    if (!f) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

SoundFigures measureSound(const std::vector<float>& s, int rate) {
    SoundFigures f;
    // With nothing to measure, the defaults stand: 0 seconds and -120 dB.
    if (s.empty() || rate <= 0) return f;
    double peak = 0, sum = 0;
    for (float v : s) {
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        sum += static_cast<double>(v) * v;
        if (std::fabs(v) >= 0.999f) ++f.clipped;
    }
    // The floor keeps silence from reaching log10(0). It joins up with the curve, since 1e-6 is
    // itself -120 dB; a peak of 0.5 reads about -6 dB.
    auto db = [](double x) { return x > 1e-6 ? 20 * std::log10(x) : -120.0; };
    f.seconds = static_cast<double>(s.size()) / rate;
    f.peakDb = db(peak);
    f.rmsDb = db(std::sqrt(sum / s.size()));
    if (s.size() >= 2) {
        const double seam = std::fabs(s.front() - s.back());
        // A steep wave has big steps everywhere, so the seam counts only for what it adds beyond
        // its neighbours. Starting 0, 0.1 and ending 0.45, 0.5, the seam is 0.5, the larger
        // neighbour 0.1, and the jump 0.4.
        const double nearby = std::max(std::fabs(s[1] - s[0]), std::fabs(s.back() - s[s.size() - 2]));
        f.loopJump = std::max(0.0, seam - nearby);
    }
    return f;
}

bool renderNamedSound(const fs::path& dir, const std::string& name, std::vector<float>& samples, int& rate,
                      std::string& error) {
    std::vector<std::string> names;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception, and the
    // search ends in the "no sound" message.
    for (auto& e : fs::directory_iterator(dir / "sounds", ec))
        if (e.path().extension() == ".sound") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the result repeatable: if two files hold the
    // same name, the first file in path order wins.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string text, why;
        if (readFileText(file, text, why) != ReadResult::Ok) {
            error = why;
            return false;
        }
        // Only recipes are looked at here, so lines that fail to parse are not reported. Files
        // after the match are not opened.
        for (const SoundRecipe& r : parseSoundRecipes(text, file.filename().string()).recipes) {
            if (r.name == name) {
                samples = renderSound(r);
                rate = r.rate;
                return true;
            }
            names.push_back(r.name);
        }
    }
    error = "no sound \"" + name + "\" in " + (dir / "sounds").string() + didYouMean(name, names);
    return false;
}

bool buildContactSheet(const fs::path& dir, RgbaImage& out, std::vector<std::string>& problems, std::string& error) {
    std::vector<PixelImage> images;
    std::vector<Item> items;
    std::error_code ec;
    auto filesIn = [&](const fs::path& sub, const char* ext) {
        std::vector<fs::path> v;
        for (auto& e : fs::directory_iterator(dir / sub, ec))
            if (e.path().extension() == ext) v.push_back(e.path());
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<std::pair<std::string, size_t>> groups;  // file, first image index
    for (const fs::path& file : filesIn("sprites", ".sprites")) {
        std::string text;
        if (readFileText(file, text, error) != ReadResult::Ok) return false;
        PixelArtResult r = parsePixelArt(text, file.filename().string());
        problems.insert(problems.end(), r.errors.begin(), r.errors.end());
        // An index rather than a pointer, because images may still grow and move its elements.
        groups.emplace_back(file.filename().string(), images.size());
        for (PixelImage& img : r.images) images.push_back(std::move(img));
    }
    std::map<std::string, const PixelImage*> byName;
    // Pointers into images are taken from here on, so nothing may be added to it any more. When
    // two sprites share a name, the later one is used for animations.
    for (const PixelImage& img : images) byName[img.name] = &img;
    for (size_t g = 0; g < groups.size(); ++g) {
        items.push_back({Item::Heading, groups[g].first, {}, 1, 0, 0});
        // A group ends where the next begins: files with 3 and 2 sprites start at 0 and 3 and
        // cover 0 to 2 and 3 to 4.
        const size_t end = g + 1 < groups.size() ? groups[g + 1].second : images.size();
        for (size_t i = groups[g].second; i < end; ++i)
            items.push_back({Item::Cell, images[i].name, {&images[i]}, scaleFor(images[i]), 0, 0});
    }
    items.push_back({Item::Heading, "animations", {}, 1, 0, 0});
    for (const fs::path& file : filesIn("animations", ".json")) {
        std::string text, why;
        if (readFileText(file, text, why) != ReadResult::Ok) {
            error = why;
            return false;
        }
        // Parsing without exceptions yields a discarded value for malformed text. That is not an
        // object, so it lands in the same "no states" problem and the other files still show.
        const auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object() || !j.contains("states") || !j["states"].is_array()) {
            problems.push_back(file.filename().string() + ": no states to show");
            continue;
        }
        for (const auto& st : j["states"]) {
            if (!st.is_object() || !st.contains("frames") || !st["frames"].is_array()) continue;
            // Starts at the largest scale and is lowered to the smallest any of its frames needs,
            // so the frames of one state keep their relative sizes.
            Item it{Item::Cell, file.stem().string() + "." + st.value("name", std::string("?")), {}, 6, 0, 0};
            for (const auto& fr : st["frames"]) {
                const std::string f = fr.is_string() ? fr.get<std::string>() : "";
                auto found = byName.find(f);
                if (found == byName.end()) {
                    problems.push_back(it.label + ": no sprite \"" + f + "\"");
                    // The empty place is kept, so the remaining frames stay in order and the gap
                    // shows up as a magenta square.
                    it.frames.push_back(nullptr);
                } else {
                    it.frames.push_back(found->second);
                    it.scale = std::min(it.scale, scaleFor(*found->second));
                }
            }
            if (!it.frames.empty()) items.push_back(std::move(it));
        }
    }
    // Lay out: headings on a line of their own, cells flowing left to right.
    for (Item& it : items) {
        int fw = 0, fh = 0;
        for (const PixelImage* f : it.frames) {
            // A missing frame counts as 16 by 16. Two frames 16 wide at scale 6 come to 96 + 2 +
            // 96 = 194; the drawing loop must step by the same amounts.
            fw += (f ? f->width : 16) * it.scale + (fw ? 2 : 0);
            fh = std::max(fh, (f ? f->height : 16) * it.scale);
        }
        it.w = std::max(fw, labelWidth(it.label));
        it.h = fh + kLabelHeight;
    }
    std::vector<std::pair<int, int>> at(items.size());
    int x = kGap, y = kGap, rowH = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // A cell too wide for the sheet still gets a row to itself and is clipped when drawn. When
        // the current row is empty, rowH is 0 and y does not move, so no blank row appears.
        if (it.kind == Item::Heading || x + it.w + kGap > kSheetWidth) {
            x = kGap;
            y += rowH + (rowH ? kGap : 0);
            rowH = 0;
        }
        at[i] = {x, y};
        if (it.kind == Item::Heading) {
            // x is already back at the left margin and rowH is 0, so the next cell starts directly
            // under the heading.
            y += kLabelHeight + 4;
            continue;
        }
        x += it.w + kGap;
        rowH = std::max(rowH, it.h);
    }
    out.width = kSheetWidth;
    // The last row has not been added to y yet, so its height is added here; after a closing
    // heading rowH is 0.
    out.height = y + rowH + kGap;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    Canvas c{out};
    c.fill(0, 0, out.width, out.height, 0x202028);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        auto [ix, iy] = at[i];
        if (it.kind == Item::Heading) {
            c.fill(0, iy, out.width, kLabelHeight, 0x3a3a50);
            c.text(ix, iy + 2, it.label, 0xffe08a);
            continue;
        }
        int fx = ix;
        const int fh = it.h - kLabelHeight;
        for (const PixelImage* f : it.frames) {
            if (f) {
                // Frames stand on a common bottom line, so a state with frames of different
                // heights does not appear to float.
                c.sprite(fx, iy + fh - f->height * it.scale, *f, it.scale);
                fx += f->width * it.scale + 2;
            } else {
                c.fill(fx, iy + fh - 16 * it.scale, 16 * it.scale, 16 * it.scale, 0xff00ff);
                fx += 16 * it.scale + 2;
            }
        }
        c.text(ix, iy + fh + 2, it.label, 0xd8d8d8);
    }
    return true;
}

}  // namespace dusk
