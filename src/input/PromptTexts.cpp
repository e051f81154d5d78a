/*
 * Builds the game's prompt and dialogue lines around the current control prompts and hands out one
 * by number. The whole set is made anew on each request, so a changed binding or scheme shows in
 * the next text fetched.
 */
#include "input/PromptTexts.h"

#include <array>

#include "input/PromptGlyphs.h"

namespace dusk {
namespace {

using Texts = std::array<std::string, kPromptTexts>;

// Built from the prompt tags so the texts follow the glyph table and the player's keys.
Texts textsFor(int scheme, const KeyBindings& b) {
    const std::string interact = promptTag(Action::Interact, scheme, b);
    const std::string plant = promptTag(Action::Plant, scheme, b);
    const std::string water = promptTag(Action::Water, scheme, b);
    const std::string lantern = promptTag(Action::Lantern, scheme, b);
    const std::string run = promptTag(Action::Run, scheme, b);
    const std::string move = promptTag(Action::Move, scheme, b);
    // Touch play gets a fixed sentence because the on-screen stick has no label to insert.
    const std::string walk = touchPromptsOn() ? std::string("Use the stick at the bottom left.")
                             : scheme == 0    ? "Use the " + move + " keys."
                                              : "Use the " + move + " joystick.";
    // The position is the index callers pass, so a line inserted in the middle would shift those
    // after it; index 1 is the "GET UP" text.
    return Texts{
        skipLabel(scheme, b),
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

std::string promptText(int index, int scheme, const KeyBindings& bindings) {
    // A scheme out of range gives an empty text here, whereas promptTag() would fall back to the
    // keyboard.
    if (index < 0 || index >= kPromptTexts || scheme < 0 || scheme >= kControlSchemes) return {};
    return textsFor(scheme, bindings)[static_cast<size_t>(index)];
}

std::string promptText(int index, int scheme) { return promptText(index, scheme, currentBindings()); }

}  // namespace dusk
