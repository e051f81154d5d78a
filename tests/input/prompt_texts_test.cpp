// The eleven prompt texts of every control scheme, byte for byte as players read them.
#include <gtest/gtest.h>

#include "input/PromptTexts.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// One text in its three schemes. The index is stored in the row and not taken from its position,
// so a table may skip texts, as the touch table below does.
struct Row {
    int index;
    const char* scheme0;
    const char* scheme1;
    const char* scheme2;
};

// Written out in full and not built from glyph numbers, so a wrong glyph or a changed line break
// shows up as a difference. The last test reads it again.
const Row kRows[] = {
    {0, "SKIP [ESC]", "SKIP [START]", "SKIP [START]"},
    {1, "GET UP <sprite=4>", "GET UP <sprite=8>", "GET UP <sprite=13>"},
    {2, "Take these seeds,<br>Pick them up with <sprite=4><br>I'll wait for you outside",
     "Take these seeds,<br>Pick them up with <sprite=8><br>I'll wait for you outside",
     "Take these seeds,<br>Pick them up with <sprite=13><br>I'll wait for you outside"},
    {3, "Don't you know how to walk?<br>Use the <sprite=1><sprite=0><sprite=2><sprite=3> keys.",
     "Don't you know how to walk?<br>Use the <sprite=12> joystick.",
     "Don't you know how to walk?<br>Use the <sprite=17> joystick."},
    {4,
     "Here!<br>You can plant seeds in the<br>area up there, by pressing <sprite=4><br>Then, water them by pressing "
     "<sprite=6>",
     "Here!<br>You can plant seeds in the<br>area up there, by pressing <sprite=10><br>Then, water them by pressing "
     "<sprite=8>",
     "Here!<br>You can plant seeds in the<br>area up there, by pressing <sprite=15><br>Then, water them by pressing "
     "<sprite=13>"},
    {5, "If you need to refill water, you have<br>a well down there.<br>Hold <sprite=4> to refill your water.",
     "If you need to refill water, you have<br>a well down there.<br>Hold <sprite=8> to refill your water.",
     "If you need to refill water, you have<br>a well down there.<br>Hold <sprite=13> to refill your water."},
    {6, "Oh, you can also use your lantern with <sprite=5><br>but use it carefully.",
     "Oh, you can also use your lantern with <sprite=11><br>but use it carefully.",
     "Oh, you can also use your lantern with <sprite=16><br>but use it carefully."},
    {7, "What's that noise?<br>I have to go, and you should... hide.<br>Try to sprint with <sprite=7>",
     "What's that noise?<br>I have to go, and you should... hide.<br>Try to sprint with <sprite=9>",
     "What's that noise?<br>I have to go, and you should... hide.<br>Try to sprint with <sprite=14>"},
    {8, "<sprite=4>", "<sprite=8>", "<sprite=13>"},
    {9, "Hold <sprite=4>", "Hold <sprite=8>", "Hold <sprite=13>"},
    {10, "<sprite=4>", "<sprite=8>", "<sprite=13>"},
};

TEST(PromptTexts, EveryTextOfEverySchemeAsWritten) {
    for (const Row& r : kRows) {
        // The three schemes are checked on separate lines, so one wrong text doesn't hide the
        // others.
        EXPECT_EQ(promptText(r.index, 0), r.scheme0) << "text " << r.index;
        EXPECT_EQ(promptText(r.index, 1), r.scheme1) << "text " << r.index;
        EXPECT_EQ(promptText(r.index, 2), r.scheme2) << "text " << r.index;
    }
}

TEST(PromptTexts, OutOfRangeGivesNothing) {
    // Valid indices run from 0 to 10 and schemes from 0 to 2, so these pairs step just outside
    // each end. A bad scheme gives an empty text here and does not fall back to the keyboard.
    for (auto [index, scheme] : {std::pair{-1, 0}, {11, 0}, {0, -1}, {0, 3}}) EXPECT_EQ(promptText(index, scheme), "");
    // The named constant has to select the same text as index 1 in the table.
    EXPECT_EQ(promptText(PromptText::GetUp, 2), "GET UP <sprite=13>");
}

// With the on-screen controls in use the prompts name their buttons in every
// scheme, and go back to the glyphs when they are not.
TEST(PromptTexts, OnScreenControlsNameTheirButtons) {
    // Needed because promptText() is given only an index and a scheme. It finds the touch setting
    // in the input of the running engine.
    test::Harness h;
    h.engine->input().touchPrompts = true;
    // Only the first text is filled in, because the scheme makes no difference here. Each row is
    // compared with it under all three schemes.
    const Row touch[] = {
        {0, "SKIP [Pause]", "", ""},
        {1, "GET UP [Interact]", "", ""},
        {3, "Don't you know how to walk?<br>Use the stick at the bottom left.", "", ""},
        {4,
         "Here!<br>You can plant seeds in the<br>area up there, by pressing [Plant]<br>Then, water them by pressing "
         "[Water]",
         "", ""},
        {6, "Oh, you can also use your lantern with [Lantern]<br>but use it carefully.", "", ""},
        {7, "What's that noise?<br>I have to go, and you should... hide.<br>Try to sprint with [Run]", "", ""},
        {9, "Hold [Interact]", "", ""},
    };
    for (const Row& r : touch)
        for (int scheme = 0; scheme < 3; ++scheme)
            EXPECT_EQ(promptText(r.index, scheme), r.scheme0) << "text " << r.index << " scheme " << scheme;
    // A reset clears input state but must leave this setting alone, or prompts would switch back
    // to glyphs after a scene load.
    h.engine->input().reset();
    EXPECT_EQ(promptText(1, 0), "GET UP [Interact]") << "a scene load keeps it";
    h.engine->input().touchPrompts = false;
    // Once the setting is off, all eleven texts must match the glyph table again, including those
    // the touch table leaves out.
    for (const Row& r : kRows) EXPECT_EQ(promptText(r.index, 1), r.scheme1) << "text " << r.index;
}

}  // namespace
}  // namespace dusk
