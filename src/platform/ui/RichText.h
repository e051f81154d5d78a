#pragma once
// Rich-text labels: `<br>`, `<sprite=N>` (glyph N of the prompt glyph sheet,
// drawn inline at the line height), `<color=#RRGGBB>` / `<color=#RRGGBBAA>` /
// `<color=name>` ... `</color>`, `<size=N>` ... `</size>`, nested. Anything
// else between angle brackets, and any malformed tag, is shown as plain text:
// the typed-text reveal appends whole tags and relies on that.
//
// Layout measures with fixed metrics (a character is `charWidth` em wide, a
// line `lineHeight` em tall, a glyph a square of the line height), wraps at
// spaces within maxWidth and places runs that the renderer draws as given.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace dusk {

enum class TextAlign { Left, Center, Right };

// A piece of parsed text: a styled string, a glyph or a line break.
struct RichSpan {
    enum class Kind { Text, Sprite, Break };
    Kind kind = Kind::Text;
    std::string text;  // Text: UTF-8
    int sprite = -1;   // Sprite: 0..17
    Color color = Color::white();
    float size = 1;  // font size in pixels
    bool operator==(const RichSpan&) const = default;
};

struct TextMetrics {
    float charWidth = 0.5f;   // em per character
    float lineHeight = 1.0f;  // em per line
};

// One placed piece: a run of same-styled characters or a glyph.
struct TextRun {
    std::string text;  // empty for a glyph
    int sprite = -1;   // glyph index, or -1 for text
    Color color = Color::white();
    float size = 1;
    Vec2 position;  // top-left, pixels from the label's top-left, y down
    float width = 0;
    float height = 0;
    int line = 0;
    bool operator==(const TextRun&) const = default;
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<float> lineWidths;
    std::vector<float> lineHeights;
    float width = 0, height = 0;
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

class RichText {
public:
    static constexpr int kGlyphCount = 18;

    static std::vector<RichSpan> parse(std::string_view text, Color baseColor = Color::white(), float baseSize = 24);
    // maxWidth <= 0: no wrapping.
    static TextLayout layout(std::string_view text, float fontSize, float maxWidth, TextAlign align = TextAlign::Left,
                             Color baseColor = Color::white(), TextMetrics metrics = {});
    // The visible characters, tags removed, glyphs as "[N]", breaks as '\n' (for logs and tests).
    static std::string plainText(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; false when not a colour.
    static bool parseColor(std::string_view value, Color& out);
};

}  // namespace dusk
