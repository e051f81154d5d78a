#pragma once
// The eleven prompt texts of the game per control scheme, in one table: the
// scheme dropdown writes them into the game's labels and the wake-up, the
// tutorial and the interaction prompts read the same lines.
#include <string>

#include "platform/input/KeyBindings.h"

namespace dusk {

inline constexpr int kPromptTexts = 11;

enum class PromptText {
    Skip = 0,           // the wake-up's skip prompt
    GetUp = 1,          // the wake-up's get-up prompt
    Seeds = 2,          // the crow's seeds line
    Walk = 3,           // the walk prompt
    PlantAndWater = 4,  // the tutorial's plant-and-water line
    WellTip = 5,        // the tutorial's well tip
    LanternTip = 6,     // the tutorial's lantern tip
    Noise = 7,          // the tutorial's noise line
    Press = 8,          // a bare interact glyph
    Hold = 9,           // the hold prompt
    Press2 = 10,        // a second bare interact glyph
};

// The text at `index` (0..10) for `scheme` (0..2), with the glyphs of the keys
// and buttons bound now (the running game's without `bindings`); "" when
// either is out of range.
std::string promptText(int index, int scheme, const KeyBindings& bindings);
std::string promptText(int index, int scheme);
inline std::string promptText(PromptText t, int scheme) { return promptText(static_cast<int>(t), scheme); }

}  // namespace dusk
