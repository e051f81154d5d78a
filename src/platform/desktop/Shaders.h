#pragma once
// The renderer's GLSL, written once in the subset GLSL ES 3.00 also accepts.
// A software rasteriser pays per pixel for every interpolated value and every
// path of a branch, so each pass has its own small pair: values that are the
// same across a quad are flat, colour and light arrive already multiplied.
namespace dusk::desktop::shaders {

// Every quad's vertex: position, texture, atlas rectangle, colour, corner light, mode.
// Ground and walls: tiled texture times colour and light; no blending, no discard.
extern const char* const kOpaqueVertex;
extern const char* const kOpaqueFragment;
// Sprites, shadows, outlines, particles, lines: one texture read, no branches and no discard
// (nothing writes depth here, and a transparent fragment blends to nothing).
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// The UI over the world, one program per kind of quad: crisp images, soft shapes, text.
extern const char* const kUiVertex;
extern const char* const kUiImageFragment;
extern const char* const kUiSmoothFragment;
extern const char* const kUiFontFragment;
// Night closing in at the screen's edges, multiplied over the finished world; worked out
// on a coarse grid of vertices, since it changes slowly across the screen.
extern const char* const kVignetteVertex;
extern const char* const kVignetteFragment;

}  // namespace dusk::desktop::shaders
