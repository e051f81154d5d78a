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

// The glyph numbers of an action's prompt as shipped, in that order (the
// keyboard `Move` prompt is four keys); empty for an action without a prompt.
std::span<const int> promptGlyphs(Action a, int scheme);
// The prompt for the keys or buttons the action is bound to now: a glyph tag
// ("<sprite=4>") for a key or button that has a glyph, its name in brackets
// ("[E]") for one that has none; empty for an action without a glyph prompt
// (Pause). Without `bindings`, the running game's.
std::string promptTag(Action a, int scheme, const KeyBindings& bindings);
std::string promptTag(Action a, int scheme);
std::string spriteTag(int glyph);
// The glyph of a key or pad button in that scheme's style, or -1.
int keyGlyph(Key k);
int padGlyph(PadButton b, int scheme);
// Pause has no glyph: the name of its key or button, "[ESC]" or "[START]" as shipped.
std::string pausePrompt(int scheme, const KeyBindings& bindings);
std::string pausePrompt(int scheme);
// The label of the tutorial's skip prompt: "SKIP [ESC]" or "SKIP [START]",
// naming the key or button Pause is bound to.
std::string skipLabel(int scheme, const KeyBindings& bindings);
std::string skipLabel(int scheme);
// The running game's bindings, or the shipped ones without a running game.
const KeyBindings& currentBindings();
// The on-screen controls are in use: prompts name their buttons ("[Interact]")
// in every scheme, and the walk prompt points at the stick.
bool touchPromptsOn();

}  // namespace dusk
