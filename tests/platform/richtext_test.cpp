// Rich-text parsing and headless layout with fixed metrics (0.5 em per character, 1 em per line).
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dusk {
namespace {

// Spans written compactly: "T:text", "S:3", "B".
std::vector<std::string> shape(std::string_view text) {
    // The result keeps the kind, text and sprite index and drops colour and size, so the table
    // below can't catch a wrong style. StylesNestAndCloseInAnyOrder covers that part.
    std::vector<std::string> out;
    for (const auto& s : RichText::parse(text)) {
        if (s.kind == RichSpan::Kind::Text) out.push_back("T:" + s.text);
        if (s.kind == RichSpan::Kind::Sprite) out.push_back("S:" + std::to_string(s.sprite));
        if (s.kind == RichSpan::Kind::Break) out.push_back("B");
    }
    return out;
}

// The name turns into part of the gtest test name, so it must be unique in its table and use
// nothing but letters, digits and underscores.
struct ParseCase {
    const char* name;
    const char* text;
    // An empty list states that parse returns no spans at all, as for the empty string; it doesn't
    // mean the result goes unchecked.
    std::vector<std::string> spans;
};
// Cases print by name in test listings.
inline void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Spans) { EXPECT_EQ(shape(GetParam().text), GetParam().spans) << GetParam().text; }

// A tag that can't be accepted stays in the text and joins its neighbours: "a</color>b" is one
// span, not three. Sprite indices 0 to 17 are accepted, while 18 and -1 stay text. An accepted
// style tag vanishes but still ends the span, hence four spans for "nested". An open tag needs no
// closing one, so text cut off in mid-reveal still parses. In "a <size=<sprite=2>" the second
// angle bracket starts a fresh tag and leaves "a <size=" as text.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(ParseCase{"plain", "Hello", {"T:Hello"}}, ParseCase{"empty", "", {}},
                      ParseCase{"breakTag", "a<br>b", {"T:a", "B", "T:b"}},
                      ParseCase{"breakSelfClosing", "a<br/>b", {"T:a", "B", "T:b"}},
                      ParseCase{"newline", "a\nb", {"T:a", "B", "T:b"}},
                      ParseCase{"glyph", "Press <sprite=3> to plant", {"T:Press ", "S:3", "T: to plant"}},
                      ParseCase{"glyphFirstAndLast", "<sprite=0><sprite=17>", {"S:0", "S:17"}},
                      ParseCase{"glyphOutOfRange", "<sprite=18>", {"T:<sprite=18>"}},
                      ParseCase{"glyphNegative", "<sprite=-1>", {"T:<sprite=-1>"}},
                      ParseCase{"glyphNotANumber", "<sprite=x>", {"T:<sprite=x>"}},
                      ParseCase{"glyphEmpty", "<sprite=>", {"T:<sprite=>"}},
                      ParseCase{"colorHex", "<color=#FF0000>red</color> plain", {"T:red", "T: plain"}},
                      ParseCase{"colorBadHex", "<color=#GG0000>x", {"T:<color=#GG0000>x"}},
                      ParseCase{"colorUnknownName", "<color=blurple>x", {"T:<color=blurple>x"}},
                      ParseCase{"unknownTag", "<b>bold</b>", {"T:<b>bold</b>"}},
                      ParseCase{"unclosedTag", "a <sprite=3", {"T:a <sprite=3"}},
                      ParseCase{"angleInsideTag", "a <size=<sprite=2>", {"T:a <size=", "S:2"}},
                      ParseCase{"strayClose", "a</color>b", {"T:a</color>b"}},
                      ParseCase{"loneAngle", "1 < 2 > 0", {"T:1 < 2 > 0"}},
                      ParseCase{"sizeBad", "<size=0>x<size=abc>y", {"T:<size=0>x<size=abc>y"}},
                      ParseCase{"nested", "<color=red>a<size=40>b</size>c</color>d", {"T:a", "T:b", "T:c", "T:d"}},
                      ParseCase{"typedRevealPartial", "<color=red>Hel", {"T:Hel"}},
                      ParseCase{"utf8", "Acción <sprite=5>", {"T:Acción ", "S:5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, StylesNestAndCloseInAnyOrder) {
    const Color base{0.1f, 0.2f, 0.3f, 1};
    // The four spans are g, G, s and n. Colour closes while size is still open, so the two have to
    // be tracked apart; a single stack of whole styles would give "s" the wrong colour or size.
    auto spans = RichText::parse("<color=#00FF00>g<size=40>G</color>s</size>n", base, 20);
    // The count is asserted rather than expected because the lines below index into the vector.
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(spans[0].size, 20);
    EXPECT_EQ(spans[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(spans[1].size, 40);
    EXPECT_EQ(spans[2].color, base) << "closing the colour inside the size keeps the size";
    EXPECT_EQ(spans[2].size, 40);
    EXPECT_EQ(spans[3].color, base);
    EXPECT_EQ(spans[3].size, 20);
    // A glyph takes the style around it; a size may be a percentage of the base.
    spans = RichText::parse("<size=50%><sprite=1>", base, 20);
    ASSERT_EQ(spans.size(), 1u);
    // 50% of the base size 20 is 10. The size tag yields no span itself, so index 0 is the glyph.
    EXPECT_EQ(spans[0].size, 10);
}

struct ColorCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; rejected rows leave it empty.
    Color color;
};

TEST(RichText, ColourValues) {
    // Six digits imply alpha 1, eight carry their own alpha, and three are doubled, so F00 means
    // FF0000. Hex digits and names may be in either case, and quotes around the value are
    // accepted. 0x80 is 128, hence 128 / 255. Lengths of 0, 5 and 10 digits are refused.
    const ColorCase cases[] = {
        {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
        {"#ff800080", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#F00", true, {1, 0, 0, 1}},
        {"\"#00FF00\"", true, {0, 1, 0, 1}},
        {"Yellow", true, {1, 1, 0, 1}},
        {"#12345", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"#1234567890", false, {}},
    };
    for (const auto& c : cases) {
        Color out;
        EXPECT_EQ(RichText::parseColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.text;
        }
    }
}

TEST(RichText, PlainTextForLogs) {
    // A glyph becomes its index in square brackets, a break becomes a newline and style tags leave
    // no trace.
    EXPECT_EQ(RichText::plainText("Hold <sprite=4><br><color=red>to</color> run"), "Hold [4]\nto run");
}

// Lines as the concatenation of their runs, glyphs as [N].
std::vector<std::string> lines(const TextLayout& l) {
    // Sized by lineCount() rather than by the runs, so a line without runs still shows up:
    // "a<br><br>b" gives "a", "" and "b".
    std::vector<std::string> out(l.lineCount());
    // A negative sprite marks a text run. Index 0 is a real glyph, so the test has to be >= 0.
    for (const auto& r : l.runs) out[r.line] += r.sprite >= 0 ? "[" + std::to_string(r.sprite) + "]" : r.text;
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    // Zero means no wrapping.
    float maxWidth;  // pixels, font size 20: a character is 10 px, a glyph 20 px
    std::vector<std::string> lines;
};
// Cases print by name in test listings.
inline void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class RichTextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(RichTextWrap, Lines) {
    const auto& c = GetParam();
    const TextLayout l = RichText::layout(c.text, 20, c.maxWidth);
    EXPECT_EQ(lines(l), c.lines) << c.text;
    // With a width of 0 there is no box, and the check below would fail for any visible text.
    if (c.maxWidth > 0) {
        // The small tolerance absorbs float rounding in summed widths, since "exactFit" fills its
        // box completely.
        for (float w : l.lineWidths) EXPECT_LE(w, c.maxWidth + 1e-3f) << "no line is wider than the box";
    }
}

// "one two" is 70 px and " three" would make it 130, so it wraps at 80; the space at the wrap
// belongs to neither line. "press", a space and a glyph need 50 + 10 + 20 = 80 and wrap at 70,
// while "go" with its glyph needs exactly 50 and stays. A glyph touching a letter is part of the
// word, so F[2] moves down whole. A word wider than the box is cut by characters, and spaces after
// an explicit break survive.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextWrap,
    ::testing::Values(WrapCase{"noWrap", "one two three", 0, {"one two three"}},
                      WrapCase{"wrapAtSpace", "one two three", 80, {"one two", "three"}},
                      WrapCase{"exactFit", "one two", 70, {"one two"}},
                      WrapCase{"breakTags", "a<br><br>b", 0, {"a", "", "b"}},
                      WrapCase{"glyphAtLineEnd", "press <sprite=3>", 70, {"press", "[3]"}},
                      WrapCase{"glyphFitsAtLineEnd", "go <sprite=3>", 50, {"go [3]"}},
                      WrapCase{"glyphStaysWithItsWord", "hold F<sprite=2> now", 60, {"hold", "F[2]", "now"}},
                      WrapCase{"longWordBreaks", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
                      WrapCase{"leadingSpacesAfterBreakKept", "a<br>  b", 0, {"a", "  b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, GlyphsSitInlineAtTheLineHeight) {
    const TextLayout l = RichText::layout("Press <sprite=7> now", 20, 0);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[0].text, "Press ");
    // Six characters at 10 px each; the trailing space counts.
    EXPECT_EQ(l.runs[0].width, 60);
    const TextRun& g = l.runs[1];
    EXPECT_EQ(g.sprite, 7);
    EXPECT_EQ(g.position, (Vec2{60, 0}));
    EXPECT_EQ(g.width, 20);
    EXPECT_EQ(g.height, 20);
    EXPECT_EQ(l.runs[2].position, (Vec2{80, 0}));
    // The text after the glyph starts at 80 and " now" adds four characters of 10 px.
    EXPECT_EQ(l.width, 80 + 40);
    EXPECT_EQ(l.height, 20);
}

TEST(RichText, MixedSizesShareABaseline) {
    const TextLayout l = RichText::layout("a<size=40>B</size><br>c", 20, 0);
    ASSERT_EQ(l.lineCount(), 2);
    // A line is as tall as its largest run, so the 40 px letter sets the first height.
    EXPECT_EQ(l.lineHeights, (std::vector<float>{40, 20}));
    ASSERT_EQ(l.runs.size(), 3u);
    // y grows downwards from the top of the layout: 40 for the line less 20 for the letter puts it
    // at 20.
    EXPECT_EQ(l.runs[0].position, (Vec2{0, 20})) << "the small letter sits on the bottom of the tall line";
    EXPECT_EQ(l.runs[1].position, (Vec2{10, 0}));
    EXPECT_EQ(l.runs[1].width, 20);
    EXPECT_EQ(l.runs[2].position, (Vec2{0, 40}));
    EXPECT_EQ(l.height, 60);
}

TEST(RichText, AlignmentWithinTheBox) {
    struct Case {
        TextAlign align;
        float x;
    };
    // The text is 40 px wide in a box of 100, leaving 60 px: none of it goes before the text, then
    // half, then the whole.
    for (const Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 30}, Case{TextAlign::Right, 60}}) {
        const TextLayout l = RichText::layout("abcd", 20, 100, c.align);
        ASSERT_EQ(l.runs.size(), 1u);
        EXPECT_EQ(l.runs[0].position.x, c.x);
    }
}

TEST(RichText, ColouredRunsKeepTheirColour) {
    const TextLayout l = RichText::layout("a<color=#0000FF>bc</color>d", 20, 0, TextAlign::Left, Color::white());
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[1].text, "bc");
    EXPECT_EQ(l.runs[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(l.runs[2].color, Color::white());
}

TEST(RichText, Utf8CharactersCountOnce) {
    // Both letters take two bytes in UTF-8. Counting bytes would give 40 px instead of 20.
    const TextLayout l = RichText::layout("ñó", 20, 0);
    EXPECT_EQ(l.width, 20);
}

}  // namespace
}  // namespace dusk
