#pragma once
// The renderer's GLSL, written once in the subset GLSL ES 3.00 also accepts.
namespace dusk::desktop::shaders {

// Every quad: position, texture, atlas rectangle, colour, corner light, mode.
extern const char* const kQuadVertex;
// Ground and walls: no blending, no discard, so hidden pixels are never shaded.
extern const char* const kOpaqueFragment;
// Sprites, shadows, outlines, particles, lines: one texture read and no branches.
extern const char* const kWorldFragment;
// Text, soft shapes and crisp images over the world.
extern const char* const kUiFragment;
// A full-screen triangle (no vertex data).
extern const char* const kScreenVertex;
// Night closing in at the screen's edges, multiplied over the finished world.
extern const char* const kVignetteFragment;

}  // namespace dusk::desktop::shaders
