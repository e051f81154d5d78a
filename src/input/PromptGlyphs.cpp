/*
 * Turns actions into the text shown in prompts, either a sprite tag or a bracketed name. The
 * prompt functions first ask whether touch prompts are on, which overrides the scheme, and
 * otherwise look up the bound key or button and its glyph. The overloads without bindings use the
 * running engine's, and without an engine a shipped set, so prompts can be built before the game
 * runs.
 */
#include "input/PromptGlyphs.h"

#include <array>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/TouchLayout.h"
#include "platform/prefs/Prefs.h"

namespace dusk {
namespace {

// The counts are needed because unused array places are filled with 0, which is itself a valid
// glyph number.
struct GlyphRow {
    Action action;
    std::array<int, 4> glyphs[kControlSchemes];
    int count[kControlSchemes];
};

// Glyph sheet numbers, 0 to 17.
constexpr GlyphRow kGlyphs[] = {
    {Action::Interact, {{4}, {8}, {13}}, {1, 1, 1}}, {Action::Plant, {{4}, {10}, {15}}, {1, 1, 1}},
    {Action::Water, {{6}, {8}, {13}}, {1, 1, 1}},    {Action::Lantern, {{5}, {11}, {16}}, {1, 1, 1}},
    {Action::Run, {{7}, {9}, {14}}, {1, 1, 1}},      {Action::Move, {{1, 0, 2, 3}, {12}, {17}}, {4, 1, 1}},
};

// The slots an action's prompt shows, as shipped: keys for the keyboard, one pad button for the pads.
struct PromptSlots {
    Action action;
    std::array<Key, 4> keys;
    int keyCount;
    PadButton pad;
};
// Move and Pause have no row: promptTag() handles Move separately, and Pause has its own function.
constexpr PromptSlots kSlots[] = {
    {Action::Interact, {Key::F}, 1, PadButton::South},   {Action::Plant, {Key::F}, 1, PadButton::West},
    {Action::Water, {Key::Space}, 1, PadButton::South},  {Action::Lantern, {Key::R}, 1, PadButton::North},
    {Action::Run, {Key::LeftShift}, 1, PadButton::East},
};
// The position is the glyph number, so the order must agree with kGlyphs: F is at 4, the Interact
// glyph.
constexpr Key kGlyphKeys[] = {Key::A, Key::W, Key::S, Key::D, Key::F, Key::R, Key::Space, Key::LeftShift};
// The position is added to the first glyph of the pad style, 8 or 13, so this order is fixed too.
constexpr PadButton kGlyphPads[] = {PadButton::South, PadButton::East, PadButton::West, PadButton::North};

std::string bracketed(const std::string& name) { return "[" + name + "]"; }

std::string keyPrompt(Key k) {
    const int g = keyGlyph(k);
    // A key rebound to one without a glyph falls back to its name, so the prompt never goes blank.
    return g >= 0 ? spriteTag(g) : bracketed(keyLabel(k));
}

// The on-screen button that does the action, as drawn on it; the stick has no label.
std::string touchPrompt(Action a) {
    constexpr std::pair<Action, TouchControl> kButtons[] = {
        {Action::Interact, TouchControl::Interact}, {Action::Plant, TouchControl::Plant},
        {Action::Water, TouchControl::Water},       {Action::Lantern, TouchControl::Lantern},
        {Action::Run, TouchControl::Run},           {Action::Pause, TouchControl::Pause},
    };
    for (auto [action, control] : kButtons)
        if (action == a) return bracketed(TouchLayout::label(control));
    return {};
}

std::string padPrompt(PadButton b, int scheme) {
    const int g = padGlyph(b, scheme);
    return g >= 0 ? spriteTag(g) : bracketed(padLabel(b));
}

}  // namespace

bool touchPromptsOn() { return Engine::exists() && engine().input().touchPrompts; }

const KeyBindings& currentBindings() {
    // Static, so the returned reference stays valid after the call.
    static const KeyBindings shipped;
    return Engine::exists() ? engine().input().bindings : shipped;
}

int keyGlyph(Key k) {
    for (size_t i = 0; i < std::size(kGlyphKeys); ++i)
        if (kGlyphKeys[i] == k) return static_cast<int>(i);
    return -1;
}

int padGlyph(PadButton b, int scheme) {
    const int s = validScheme(scheme);
    if (s == 0) return -1;
    for (size_t i = 0; i < std::size(kGlyphPads); ++i)
        if (kGlyphPads[i] == b) return (s == 1 ? 8 : 13) + static_cast<int>(i);
    return -1;
}

int controlScheme() {
    if (!Engine::exists()) return 0;
    const Prefs* prefs = engine().prefs;
    return prefs ? validScheme(prefs->getInt(kControlSchemeKey, 0)) : 0;
}

std::span<const int> promptGlyphs(Action a, int scheme) {
    const int s = validScheme(scheme);
    for (const GlyphRow& row : kGlyphs)
        if (row.action == a) return {row.glyphs[s].data(), static_cast<size_t>(row.count[s])};
    return {};
}

std::string spriteTag(int glyph) { return "<sprite=" + std::to_string(glyph) + ">"; }

std::string promptTag(Action a, int scheme, const KeyBindings& bindings) {
    const int s = validScheme(scheme);
    // Pause stays empty here as it does in the other schemes; its touch label comes from
    // pausePrompt().
    if (touchPromptsOn()) return a == Action::Pause ? std::string() : touchPrompt(a);
    std::string out;
    if (a == Action::Move) {
        // The stick is not rebound: its glyph stays.
        if (s != 0) return spriteTag(promptGlyphs(a, s)[0]);
        // With the shipped keys this order gives glyphs 1, 0, 2, 3, the same as the Move row.
        for (Key k : {Key::W, Key::A, Key::S, Key::D}) out += keyPrompt(bindings.key(k));
        return out;
    }
    for (const PromptSlots& row : kSlots) {
        if (row.action != a) continue;
        if (s == 0)
            for (int i = 0; i < row.keyCount; ++i) out += keyPrompt(bindings.key(row.keys[static_cast<size_t>(i)]));
        else
            out += padPrompt(bindings.pad(row.pad), s);
    }
    return out;
}

std::string promptTag(Action a, int scheme) { return promptTag(a, scheme, currentBindings()); }

std::string pausePrompt(int scheme, const KeyBindings& bindings) {
    if (touchPromptsOn()) return touchPrompt(Action::Pause);
    return validScheme(scheme) == 0 ? bracketed(keyLabel(bindings.key(Key::Escape)))
                                    : bracketed(padLabel(bindings.pad(PadButton::Start)));
}

std::string pausePrompt(int scheme) { return pausePrompt(scheme, currentBindings()); }

std::string skipLabel(int scheme, const KeyBindings& bindings) { return "SKIP " + pausePrompt(scheme, bindings); }

std::string skipLabel(int scheme) { return skipLabel(scheme, currentBindings()); }

}  // namespace dusk
