// Prompt glyph numbers per control scheme, and the stored scheme.
#include <gtest/gtest.h>

#include <vector>

#include "input/PromptGlyphs.h"
#include "platform/prefs/Prefs.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// Copies the glyphs into a vector, so they can be compared with the table whatever sequence type
// promptGlyphs() returns.
std::vector<int> glyphs(Action a, int scheme) {
    auto s = promptGlyphs(a, scheme);
    return {s.begin(), s.end()};
}

TEST(PromptGlyphs, GlyphNumbersPerScheme) {
    struct Row {
        Action action;
        // Indexed by scheme number. The order inside a list matters, because promptTag() writes
        // the glyphs in that order: Move in scheme 0 is 1, 0, 2, 3.
        std::vector<int> scheme[3];
    };
    const Row table[] = {
        {Action::Interact, {{4}, {8}, {13}}}, {Action::Plant, {{4}, {10}, {15}}},
        {Action::Water, {{6}, {8}, {13}}},    {Action::Lantern, {{5}, {11}, {16}}},
        {Action::Run, {{7}, {9}, {14}}},      {Action::Move, {{1, 0, 2, 3}, {12}, {17}}},
    };
    for (const Row& r : table)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << actionName(r.action) << " scheme " << s);
            EXPECT_EQ(glyphs(r.action, s), r.scheme[s]);
            for (int g : glyphs(r.action, s)) {
                EXPECT_GE(g, 0);
                EXPECT_LE(g, 17);
            }
        }
}

TEST(PromptGlyphs, TagsAndSkipLabels) {
    EXPECT_EQ(promptTag(Action::Interact, 0), "<sprite=4>");
    EXPECT_EQ(promptTag(Action::Interact, 2), "<sprite=13>");
    // Each glyph gets its own tag and nothing is put between them, so four keys give four tags in
    // a row.
    EXPECT_EQ(promptTag(Action::Move, 0), "<sprite=1><sprite=0><sprite=2><sprite=3>");
    EXPECT_EQ(promptTag(Action::Move, 1), "<sprite=12>");
    EXPECT_EQ(promptTag(Action::Pause, 1), "");  // no glyph prompt
    EXPECT_EQ(skipLabel(0), "SKIP [ESC]");
    EXPECT_EQ(skipLabel(1), "SKIP [START]");
    EXPECT_EQ(skipLabel(2), "SKIP [START]");
}

TEST(PromptGlyphs, AnInvalidSchemeShowsKeyboardPrompts) {
    // One value below the range, the first one past it and one far outside. Each must fall back to
    // scheme 0, so Run shows glyph 7.
    for (int bad : {-1, 3, 99}) {
        EXPECT_EQ(validScheme(bad), 0);
        EXPECT_EQ(glyphs(Action::Run, bad), std::vector<int>{7});
        EXPECT_EQ(skipLabel(bad), "SKIP [ESC]");
    }
}

TEST(PromptGlyphs, SchemeComesFromThePrefsStore) {
    test::TempDir dir;
    // Declared before the harness, so it is destroyed after it and the engine's pointer to it
    // stays valid until the engine is gone.
    Prefs prefs(dir.path() / "prefs");
    test::Harness h;
    EXPECT_EQ(controlScheme(), 0);  // no store
    h.engine->prefs = &prefs;
    EXPECT_EQ(controlScheme(), 0);  // absent
    prefs.setInt("SelectedOption", 2);
    EXPECT_EQ(controlScheme(), 2);
    // A stored number still goes through the range check: 7 is no scheme, so 0 comes back.
    prefs.setInt("SelectedOption", 7);
    EXPECT_EQ(controlScheme(), 0);
    prefs.setString("SelectedOption", "1");  // wrong type reads as the default
    EXPECT_EQ(controlScheme(), 0);
}

}  // namespace
}  // namespace dusk
