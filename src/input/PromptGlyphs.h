#pragma once
// Prompt glyphs per control scheme. The scheme (0 keyboard, 1 and 2 two
// gamepad glyph styles) changes only which glyphs the prompt texts show, never
// which inputs are read. A glyph is drawn by the rich-text tag "<sprite=N>".
#include <span>
#include <string>

#include "input/InputActions.h"

namespace dusk {

inline constexpr int kControlSchemes = 3;
inline constexpr const char* kControlSchemeKey = "SelectedOption";

// The stored scheme; 0 when absent, out of range, or without a prefs store.
int controlScheme();
// A stored value that is not a scheme shows the keyboard prompts.
constexpr int validScheme(int scheme) { return scheme >= 0 && scheme < kControlSchemes ? scheme : 0; }

// The glyph numbers of an action's prompt in that order (the keyboard `Move`
// prompt is four keys); empty for an action without a prompt.
std::span<const int> promptGlyphs(Action a, int scheme);
// The rich-text tags for those glyphs, e.g. "<sprite=4>"; empty when none.
std::string promptTag(Action a, int scheme);
std::string spriteTag(int glyph);
// The label of the tutorial's skip prompt: "SKIP [ESC]" or "SKIP [START]".
const char* skipLabel(int scheme);

}  // namespace dusk
