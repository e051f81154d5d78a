// The game's actions and prompts follow the player's keys: a use named by its
// shipped key reads the bound one; a prompt shows the bound key's glyph where
// there is one and its name where there is none; while a key is being chosen
// no action hears anything.
#include <gtest/gtest.h>

#include "input/InputActions.h"
#include "input/PromptGlyphs.h"
#include "input/PromptTexts.h"

namespace dusk {
namespace {

TEST(ReboundKeys, UsesReadTheBoundKeyAndButton) {
    InputState in;
    in.setGamepadConnected(true);
    in.bindings.bind(Key::F, Key::E);
    in.bindings.bind(PadButton::South, PadButton::RightShoulder);
    in.setKey(Key::F, true);
    in.setPadButton(PadButton::South, true);
    in.beginFrame();
    EXPECT_FALSE(uses::refillWater.test(in)) << "F and South do nothing now";
    in.setKey(Key::F, false);
    in.setPadButton(PadButton::South, false);
    in.setKey(Key::E, true);
    in.beginFrame();
    EXPECT_TRUE(uses::refillWater.keyboardPart(in));
    EXPECT_TRUE(uses::itemCollect.test(in)) << "pressed this frame";
    in.setPadButton(PadButton::RightShoulder, true);
    in.beginFrame();
    EXPECT_TRUE(uses::refillWater.gamepadPart(in));
    // Choosing a key: nothing reaches the game, movement included.
    in.setKey(Key::W, true);
    in.beginFrame();
    in.bindings.setMuted(true);
    EXPECT_FALSE(uses::refillWater.test(in));
    EXPECT_EQ(moveInput(in).z, 0);
    in.bindings.setMuted(false);
    EXPECT_TRUE(uses::refillWater.test(in));
    EXPECT_EQ(moveInput(in).z, 1);
}

TEST(ReboundKeys, PromptsShowTheBoundKeysGlyphOrName) {
    struct Case {
        Action action;
        int scheme;
        void (*rebind)(KeyBindings&);
        const char* prompt;
    };
    const Case cases[] = {
        {Action::Interact, 0, [](KeyBindings&) {}, "<sprite=4>"},
        {Action::Interact, 0, [](KeyBindings& b) { b.bind(Key::F, Key::R); }, "<sprite=5>"},  // R has a glyph
        {Action::Interact, 0, [](KeyBindings& b) { b.bind(Key::F, Key::E); }, "[E]"},         // E has none
        {Action::Run, 0, [](KeyBindings& b) { b.bind(Key::LeftShift, Key::RightShift); }, "[R-SHIFT]"},
        {Action::Move, 0, [](KeyBindings& b) { b.bind(Key::W, Key::I); }, "[I]<sprite=0><sprite=2><sprite=3>"},
        {Action::Interact, 1, [](KeyBindings& b) { b.bind(PadButton::South, PadButton::West); }, "<sprite=10>"},
        {Action::Interact, 2, [](KeyBindings& b) { b.bind(PadButton::South, PadButton::West); }, "<sprite=15>"},
        {Action::Plant, 2, [](KeyBindings& b) { b.bind(PadButton::South, PadButton::West); }, "<sprite=13>"},
        {Action::Lantern, 1, [](KeyBindings& b) { b.bind(PadButton::North, PadButton::DpadUp); }, "[D-PAD UP]"},
        {Action::Move, 1, [](KeyBindings& b) { b.bind(PadButton::South, PadButton::West); }, "<sprite=12>"},
    };
    for (const Case& c : cases) {
        KeyBindings b;
        c.rebind(b);
        EXPECT_EQ(promptTag(c.action, c.scheme, b), c.prompt) << actionName(c.action) << " scheme " << c.scheme;
    }
    KeyBindings paused;
    paused.bind(Key::Escape, Key::Q);
    paused.bind(PadButton::Start, PadButton::Select);
    EXPECT_EQ(skipLabel(0, paused), "SKIP [Q]");
    EXPECT_EQ(skipLabel(1, paused), "SKIP [SELECT]");
    EXPECT_EQ(pausePrompt(0, KeyBindings{}), "[ESC]");
    EXPECT_EQ(promptText(0, 0, paused), "SKIP [Q]");
}

TEST(ReboundKeys, TheShippedKeysGiveTheShippedTexts) {
    // The texts of the scheme table, built from the bindings, match what the scenes say as shipped.
    const KeyBindings shipped;
    EXPECT_EQ(promptText(1, 0, shipped), "GET UP <sprite=4>");
    EXPECT_EQ(promptText(3, 0, shipped),
              "Don't you know how to walk?<br>Use the <sprite=1><sprite=0><sprite=2><sprite=3> keys.");
    KeyBindings b;
    b.bind(Key::Space, Key::Q);
    EXPECT_EQ(promptText(4, 0, b),
              "Here!<br>You can plant seeds in the<br>area up there, by pressing <sprite=4><br>Then, water them by "
              "pressing [Q]");
}

}  // namespace
}  // namespace dusk
