#pragma once
// The eleven scheme-dependent prompt texts of the game scene, in the order the
// scheme dropdown writes them into its labels (skip, get up, seeds line, walk,
// the crow's four outdoor lines, press, hold, press). Built from the glyph
// table, so a text and the glyph it names can never disagree.
#include <string>

namespace dusk {

inline constexpr int kPromptTexts = 11;

enum PromptText : int {
    kSkipPrompt = 0,
    kGetUpPrompt = 1,
    kSeedsLine = 2,
    kWalkPrompt = 3,
    kPlantWaterLine = 4,
    kWellTip = 5,
    kLanternTip = 6,
    kNoiseLine = 7,
    kPressPrompt = 8,
    kHoldPrompt = 9,
    kPressPrompt2 = 10,
};

// Text `index` (0 to 10) for `scheme`; an unknown scheme reads as 0, an unknown index is empty.
std::string promptText(int index, int scheme);
// The same for the stored scheme.
std::string promptText(int index);

}  // namespace dusk
