#include "input/PromptTexts.h"

#include <array>

#include "input/PromptGlyphs.h"

namespace dusk {
namespace {

using Texts = std::array<std::string, kPromptTexts>;

// Built from the glyph numbers so the texts and the glyph table cannot disagree.
Texts textsFor(int scheme) {
    const std::string interact = spriteTag(scheme == 0 ? 4 : scheme == 1 ? 8 : 13);
    const std::string plant = spriteTag(scheme == 0 ? 4 : scheme == 1 ? 10 : 15);
    const std::string water = spriteTag(scheme == 0 ? 6 : scheme == 1 ? 8 : 13);
    const std::string lantern = spriteTag(scheme == 0 ? 5 : scheme == 1 ? 11 : 16);
    const std::string run = spriteTag(scheme == 0 ? 7 : scheme == 1 ? 9 : 14);
    const std::string walk = scheme == 0
                                 ? "Use the " + spriteTag(1) + spriteTag(0) + spriteTag(2) + spriteTag(3) + " keys."
                                 : "Use the " + spriteTag(scheme == 1 ? 12 : 17) + " joystick.";
    return Texts{
        skipLabel(scheme),
        "GET UP " + interact,
        "Take these seeds,<br>Pick them up with " + interact + "<br>I'll wait for you outside",
        "Don't you know how to walk?<br>" + walk,
        "Here!<br>You can plant seeds in the<br>area up there, by pressing " + plant +
            "<br>Then, water them by pressing " + water,
        "If you need to refill water, you have<br>a well down there.<br>Hold " + interact + " to refill your water.",
        "Oh, you can also use your lantern with " + lantern + "<br>but use it carefully.",
        "What's that noise?<br>I have to go, and you should... hide.<br>Try to sprint with " + run,
        interact,
        "Hold " + interact,
        interact,
    };
}

}  // namespace

const std::string& promptText(int index, int scheme) {
    static const std::array<Texts, kControlSchemes> table{textsFor(0), textsFor(1), textsFor(2)};
    static const std::string none;
    if (index < 0 || index >= kPromptTexts || scheme < 0 || scheme >= kControlSchemes) return none;
    return table[static_cast<size_t>(scheme)][static_cast<size_t>(index)];
}

}  // namespace dusk
