/*
 * Parses tagged label text into styled spans and lays those spans out as positioned runs. parse()
 * is the one place that understands tags; layout() and plainText() both work from its spans.
 * layout() cuts the spans into measured items, fills lines with them, then places the lines and
 * joins neighbouring items of equal style back into runs. No state is kept between calls, so the
 * same arguments give the same result.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace dusk {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Strips outer blanks and then one matching pair of quotes. Blanks inside the quotes stay, and so
// does a lone or mismatched quote.
std::string_view unquote(std::string_view s) {
    s = trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// Succeeds only if the whole string is a number: from_chars stops at the first foreign character,
// so "3x" ends early and is refused. It also takes no leading blanks or plus sign. out may already
// be changed when this returns false.
bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan", which would spoil the layout sums, hence the finite
    // test.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes in the UTF-8 sequence starting at s[i] (1 for stray bytes).
size_t utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE2 shifted right by 4 is 0xe, so three bytes. A
    // stray continuation byte matches none of the patterns and counts as one.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    // A sequence cut off by the end of the text counts as one byte, so callers can take n bytes
    // without running past it.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
    return n;
}

struct Style {
    Color color;
    float size;
};

// Adds text to the last span if the style is the same, otherwise starts a new one. The parser
// hands over "a<b" in three pieces, and they come out as one span.
void appendText(std::vector<RichSpan>& out, std::string_view text, const Style& st) {
    if (text.empty()) return;
    if (!out.empty() && out.back().kind == RichSpan::Kind::Text && out.back().color == st.color &&
        out.back().size == st.size) {
        out.back().text.append(text);
        return;
    }
    RichSpan s;
    s.kind = RichSpan::Kind::Text;
    s.text = std::string(text);
    s.color = st.color;
    s.size = st.size;
    out.push_back(std::move(s));
}

}  // namespace

// Reads a hex or named colour, with or without quotes. out is written only on success.
bool RichText::parseColor(std::string_view value, Color& out) {
    value = unquote(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        std::string_view h = value.substr(1);
        int d[8];
        // The bound is tested before d[i] is written, so more than 8 digits fail here instead of
        // overrunning the array.
        for (size_t i = 0; i < h.size(); ++i)
            if (i >= 8 || (d[i] = hexDigit(h[i])) < 0) return false;
        // Two digits make a byte: "80" is 8 * 16 + 0 = 128, about 0.502.
        auto pair = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
        // A short-form digit stands for itself doubled, which is what 17 does: a gives 10 * 17 =
        // 170, the same as aa.
        auto single = [&](int i) { return (d[i] * 17) / 255.0f; };
        switch (h.size()) {
            case 3:
                out = {single(0), single(1), single(2), 1};
                return true;
            case 4:
                out = {single(0), single(1), single(2), single(3)};
                return true;
            case 6:
                out = {pair(0), pair(2), pair(4), 1};
                return true;
            case 8:
                out = {pair(0), pair(2), pair(4), pair(6)};
                return true;
            default:
                return false;
        }
    }
    static const std::pair<const char*, Color> names[] = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    const std::string n = lower(value);
    for (auto& [name, c] : names)
        if (n == name) {
            out = c;
            return true;
        }
    return false;
}

// Walks the text once, taking a line break, a stretch of plain characters or a tag at each step.
// Each branch moves i forward, so malformed input can't stall the loop.
std::vector<RichSpan> RichText::parse(std::string_view text, Color baseColor, float baseSize) {
    std::vector<RichSpan> out;
    // Open tags, innermost last; closing one restores what it changed only,
    // so overlapping tags (<color><size></color></size>) behave.
    struct Open {
        bool isColor;
        Color color;
        float size;
    };
    std::vector<Open> open;
    // Replays the open tags from outermost to innermost, so the last of each kind wins and the
    // base style fills in where none is open.
    auto current = [&] {
        Style st{baseColor, baseSize};
        for (const Open& o : open) (o.isColor ? void(st.color = o.color) : void(st.size = o.size));
        return st;
    };
    auto closeTag = [&](bool isColor) {
        // Counts down from the innermost tag; testing before the decrement takes effect keeps the
        // unsigned index from wrapping at zero.
        for (size_t k = open.size(); k-- > 0;)
            if (open[k].isColor == isColor) {
                open.erase(open.begin() + static_cast<long>(k));
                return true;
            }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            // Breaks carry the current style because an empty line takes its height from the break
            // that opened it.
            const Style st = current();
            out.push_back({RichSpan::Kind::Break, {}, -1, st.color, st.size});
            ++i;
            continue;
        }
        if (c != '<') {
            size_t j = i;
            while (j < text.size() && text[j] != '<' && text[j] != '\n') ++j;
            appendText(out, text.substr(i, j - i), current());
            i = j;
            continue;
        }
        // A tag runs to the next '>' with no '<' inside; otherwise the '<' is a character.
        size_t close = i + 1;
        while (close < text.size() && text[close] != '>' && text[close] != '<') ++close;
        // Only the single '<' is consumed, so a tag right behind it still works: "<<br>" shows '<'
        // and then breaks.
        if (close >= text.size() || text[close] != '>') {
            appendText(out, "<", current());
            ++i;
            continue;
        }
        const std::string_view whole = text.substr(i, close - i + 1);
        const std::string_view body = trim(text.substr(i + 1, close - i - 1));
        // Without '=' this is npos, and substr(0, npos) below then yields the whole body as the
        // name.
        const size_t eq = body.find('=');
        const bool hasArg = eq != std::string_view::npos;
        const std::string name = lower(trim(body.substr(0, eq)));
        const std::string_view arg = hasArg ? unquote(body.substr(eq + 1)) : std::string_view{};
        const Style st = current();
        // Stays false for an unknown tag, a bad argument or a closing tag with nothing open; the
        // tag is then shown as typed, with its original case and blanks.
        bool ok = false;
        if (!hasArg && (name == "br" || name == "br/" || name == "br /")) {
            out.push_back({RichSpan::Kind::Break, {}, -1, st.color, st.size});
            ok = true;
        } else if (hasArg && name == "sprite") {
            int n = -1;
            if (parseInt(arg, n) && n >= 0 && n < kGlyphCount) {
                out.push_back({RichSpan::Kind::Sprite, {}, n, st.color, st.size});
                ok = true;
            }
        } else if (hasArg && name == "color") {
            Color col;
            if (parseColor(arg, col)) {
                open.push_back({true, col, 0});
                ok = true;
            }
        } else if (hasArg && name == "size") {
            std::string_view a = arg;
            const bool percent = !a.empty() && a.back() == '%';
            if (percent) a.remove_suffix(1);
            if (!percent && a.size() > 2 && a.substr(a.size() - 2) == "px") a.remove_suffix(2);
            float v = 0;
            if (parseFloat(a, v) && v > 0) {
                // A percentage is of the base size, not of the enclosing size tag: with a base of
                // 24, "150%" gives 36 even inside another size tag.
                open.push_back({false, {}, percent ? baseSize * v / 100.0f : v});
                ok = true;
            }
        } else if (!hasArg && name == "/color") {
            ok = closeTag(true);
        } else if (!hasArg && name == "/size") {
            ok = closeTag(false);
        }
        if (!ok) appendText(out, whole, st);
        i = close + 1;
    }
    return out;
}

std::string RichText::plainText(std::string_view text) {
    std::string out;
    for (const auto& s : parse(text)) {
        switch (s.kind) {
            case RichSpan::Kind::Text:
                out += s.text;
                break;
            case RichSpan::Kind::Sprite:
                out += "[" + std::to_string(s.sprite) + "]";
                break;
            case RichSpan::Kind::Break:
                out += '\n';
                break;
        }
    }
    return out;
}

namespace {
// The smallest piece that wrapping can move: one UTF-8 character, one glyph or one break, with its
// measured size in pixels. Breaks end a line and are not stored in it.
struct Item {
    enum class K { Char, Space, Sprite, Break } k;
    std::string s;
    int sprite = -1;
    Color color;
    float size = 1;
    float w = 0, h = 0;
};

struct Line {
    std::vector<Item> items;
    float size = 0;  // font size when the line holds nothing
};

float widthOf(const std::vector<Item>& items) {
    float w = 0;
    for (auto& it : items) w += it.w;
    return w;
}

// Spaces left at a line's end would count towards its width and push centred or right-aligned text
// off its place.
void trimTrailingSpaces(Line& l) {
    while (!l.items.empty() && l.items.back().k == Item::K::Space) l.items.pop_back();
}
}  // namespace

// Works in three passes: measure the items, distribute them over lines, then place them once the
// line widths and the box width are known, since alignment needs both.
TextLayout RichText::layout(std::string_view text, float fontSize, float maxWidth, TextAlign align, Color baseColor,
                            TextMetrics metrics) {
    // Characters, spaces, glyphs and breaks with their measured sizes.
    std::vector<Item> items;
    for (const auto& span : parse(text, baseColor, fontSize)) {
        const float lineH = metrics.lineHeight * span.size;
        if (span.kind == RichSpan::Kind::Break) {
            items.push_back({Item::K::Break, {}, -1, span.color, span.size, 0, lineH});
        } else if (span.kind == RichSpan::Kind::Sprite) {
            items.push_back({Item::K::Sprite, {}, span.sprite, span.color, span.size, lineH, lineH});
        } else {
            for (size_t i = 0; i < span.text.size();) {
                const size_t n = utf8Length(span.text, i);
                const bool space = span.text[i] == ' ' || span.text[i] == '\t';
                items.push_back({space ? Item::K::Space : Item::K::Char, span.text.substr(i, n), -1, span.color,
                                 span.size, metrics.charWidth * span.size, lineH});
                i += n;
            }
        }
    }

    // Greedy wrapping at spaces; a word longer than the line breaks between characters.
    std::vector<Line> lines(1);
    // Gives empty text a line of the label's own height.
    lines.back().size = fontSize;
    auto newLine = [&](float size) {
        trimTrailingSpaces(lines.back());
        lines.push_back({});
        lines.back().size = size;
    };
    auto hasContent = [](const Line& l) {
        return std::any_of(l.items.begin(), l.items.end(), [](const Item& it) { return it.k != Item::K::Space; });
    };
    const bool wrap = maxWidth > 0;
    // Tolerance for float rounding, so a word that fits exactly isn't wrapped by the error in its
    // summed width.
    constexpr float kEps = 1e-4f;
    for (size_t i = 0; i < items.size();) {
        const Item& it = items[i];
        if (it.k == Item::K::Break) {
            newLine(it.size);
            ++i;
            continue;
        }
        if (it.k == Item::K::Space) {
            // Spaces that would start a wrapped line are dropped.
            if (!(wrap && lines.size() > 1 && lines.back().items.empty() && items[i - 1].k != Item::K::Break))
                lines.back().items.push_back(it);
            ++i;
            continue;
        }
        size_t j = i;
        // A word is an unbroken run of characters and glyphs, so a glyph stays with the letters it
        // touches.
        float wordW = 0;
        while (j < items.size() && (items[j].k == Item::K::Char || items[j].k == Item::K::Sprite))
            wordW += items[j++].w;
        // With 12-pixel characters and maxWidth 60, "abc def" has 48 used after the space; 48 + 36
        // = 84 exceeds 60, so "def" moves down. A line holding only spaces is not left behind, as
        // that would just add a blank line.
        if (wrap && hasContent(lines.back()) && widthOf(lines.back().items) + wordW > maxWidth + kEps) {
            newLine(it.size);
        }
        // Only a word wider than the whole line is split: 7 characters of 12 in a width of 60 go 5
        // and 2. The emptiness test puts at least one item on a line, even if that item alone is
        // too wide.
        for (size_t k = i; k < j; ++k) {
            if (wrap && wordW > maxWidth + kEps && !lines.back().items.empty() &&
                widthOf(lines.back().items) + items[k].w > maxWidth + kEps)
                newLine(items[k].size);
            lines.back().items.push_back(items[k]);
        }
        i = j;
    }
    trimTrailingSpaces(lines.back());

    TextLayout out;
    float y = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // Used for an empty line; otherwise the tallest item decides.
        float lineH = metrics.lineHeight * l.size;
        if (!l.items.empty()) {
            lineH = 0;
            for (auto& it : l.items) lineH = std::max(lineH, it.h);
        }
        out.lineWidths.push_back(widthOf(l.items));
        out.lineHeights.push_back(lineH);
        out.width = std::max(out.width, out.lineWidths.back());
        (void)y;
    }
    // Without wrapping there is no given width, so lines align within the widest one.
    const float boxW = wrap ? maxWidth : out.width;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float lineH = out.lineHeights[li];
        float x = 0;
        if (align == TextAlign::Center) x = (boxW - out.lineWidths[li]) / 2;
        if (align == TextAlign::Right) x = boxW - out.lineWidths[li];
        for (const Item& it : l.items) {
            const Vec2 pos{x, y + lineH - it.h};  // bottoms line up
            const bool glyph = it.k == Item::K::Sprite;
            // Fetched anew for each item because push_back may move the runs in memory.
            TextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
            // A run grows only within one line and one style. Glyphs get a run of their own, and
            // text after a glyph starts a new one. Equal size means equal height, so the first
            // character's position and height hold for the whole run.
            if (!glyph && last && last->sprite < 0 && last->line == static_cast<int>(li) && last->color == it.color &&
                last->size == it.size) {
                last->text += it.s;
                last->width += it.w;
            } else {
                TextRun r;
                r.text = glyph ? std::string() : it.s;
                r.sprite = glyph ? it.sprite : -1;
                r.color = it.color;
                r.size = it.size;
                r.position = pos;
                r.width = it.w;
                r.height = it.h;
                r.line = static_cast<int>(li);
                out.runs.push_back(std::move(r));
            }
            x += it.w;
        }
        y += lineH;
    }
    out.height = y;
    return out;
}

}  // namespace dusk
