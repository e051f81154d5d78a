#include "input/PromptGlyphs.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace dusk {
namespace {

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

}  // namespace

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

std::string promptTag(Action a, int scheme) {
    std::string out;
    for (int g : promptGlyphs(a, scheme)) out += spriteTag(g);
    return out;
}

const char* skipLabel(int scheme) { return validScheme(scheme) == 0 ? "SKIP [ESC]" : "SKIP [START]"; }

}  // namespace dusk
