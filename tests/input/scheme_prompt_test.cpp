// A prompt label that follows the control scheme: written at start from the
// stored scheme and again the frame after the scheme changes.
#include <gtest/gtest.h>

#include <memory>

#include "input/schemePrompt.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// The scheme is stored before activation, so the first frame has to read it from prefs. The later
// schemes are written while the label is live and must show after a single frame.
TEST(SchemePrompt, ShowsTheActionsGlyphsOfTheChosenSchemeAndFollowsAChange) {
    test::TempDir dir;
    test::Harness h;
    Prefs prefs(dir.path() / "prefs");
    prefs.setInt("SelectedOption", 1);
    h.engine->prefs = &prefs;
    GameObject* o = h.engine->create("Hint");
    auto* text = o->addComponent<Text>();
    auto* prompt = o->addComponent<schemePrompt>();
    prompt->action = "Run";
    prompt->before = "Hold ";
    prompt->after = " to sprint";
    h.engine->activateNow(o);
    h.frames(1);
    EXPECT_EQ(text->text, "Hold <sprite=9> to sprint");
    // Order matters for reading a failure: 9 comes straight after 0 and expects the same text, so
    // that step checks that an out-of-range value leaves the keyboard label standing.
    const std::pair<int, const char*> schemes[] = {{2, "Hold <sprite=14> to sprint"},
                                                   {0, "Hold <sprite=7> to sprint"},
                                                   {9, "Hold <sprite=7> to sprint"}};  // not a scheme: the keyboard's
    for (auto [scheme, expected] : schemes) {
        prefs.setInt("SelectedOption", scheme);
        h.frames(1);
        EXPECT_EQ(text->text, expected) << scheme;
    }
}

// This test sets no prefs, and the label starts with the same glyph as scheme 0. With touch
// prompts on, the action's own name appears in brackets instead of a glyph or key name.
TEST(SchemePrompt, FollowsTheOnScreenControlsComingAndGoing) {
    test::Harness h;
    GameObject* o = h.engine->create("Hint");
    auto* text = o->addComponent<Text>();
    auto* prompt = o->addComponent<schemePrompt>();
    prompt->action = "Run";
    prompt->before = "Hold ";
    h.engine->activateNow(o);
    h.frames(1);
    EXPECT_EQ(text->text, "Hold <sprite=7>");
    h.engine->input().touchPrompts = true;
    h.frames(1);
    EXPECT_EQ(text->text, "Hold [Run]");
    // The action changes together with the touch flag, so one frame must pick up both.
    prompt->action = "Pause";
    h.engine->input().touchPrompts = false;
    h.frames(1);
    EXPECT_EQ(text->text, "Hold [ESC]");
    h.engine->input().touchPrompts = true;
    h.frames(1);
    EXPECT_EQ(text->text, "Hold [Pause]");
}

// Nothing is stored at first, which gives the keyboard's key name; scheme 2 then gives the pad's.
TEST(SchemePrompt, ThePauseKeyIsNamedForTheScheme) {
    test::TempDir dir;
    test::Harness h;
    Prefs prefs(dir.path() / "prefs");
    h.engine->prefs = &prefs;
    GameObject* o = h.engine->create("Hint");
    auto* text = o->addComponent<Text>();
    auto* prompt = o->addComponent<schemePrompt>();
    prompt->action = "Pause";
    prompt->after = " resume";
    h.engine->activateNow(o);
    h.frames(1);
    EXPECT_EQ(text->text, "[ESC] resume");
    prefs.setInt("SelectedOption", 2);
    h.frames(1);
    EXPECT_EQ(text->text, "[START] resume");
}

TEST(SchemePrompt, AnUnknownActionIsNamedOnceAndTheLabelKept) {
    test::Harness h;
    GameObject* o = h.engine->create("Hint");
    auto* text = o->addComponent<Text>();
    // Text set beforehand makes any write to the label visible, even an empty one.
    text->text = "as drawn";
    o->addComponent<schemePrompt>()->action = "Jump";
    h.engine->activateNow(o);
    h.frames(3);
    EXPECT_EQ(text->text, "as drawn");
    EXPECT_TRUE(h.logged("Hint/schemePrompt: no action named \"Jump\""));
}

}  // namespace
}  // namespace dusk
