/*
 * Holds the GLSL of the passes as string constants. The opaque, world and UI vertex shaders open
 * with the same input block, so one vertex layout and one uViewProj serve them; the vignette pair
 * takes only a position. None of the strings has a #version line, so one has to be put ahead of
 * the text before it is compiled.
 */
#include "platform/desktop/Shaders.h"

namespace dusk::desktop::shaders {

// Pasted in front of the raw strings by literal concatenation. The locations must match the
// attribute setup of the vertex buffer.
#define DUSK_QUAD_INPUTS                     \
    "layout(location = 0) in vec3 aPos;\n"   \
    "layout(location = 1) in vec2 aUv;\n"    \
    "layout(location = 2) in vec4 aRect;\n"  \
    "layout(location = 3) in vec4 aColor;\n" \
    "layout(location = 4) in vec3 aLight;\n" \
    "layout(location = 5) in float aMode;\n" \
    "uniform mat4 uViewProj;\n"

const char* const kOpaqueVertex = DUSK_QUAD_INPUTS R"(
out vec2 vUv;
flat out vec4 vRect;
out vec3 vTint;
void main() {
    vUv = aUv;
    vRect = aRect;
    vTint = aColor.rgb * aLight;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kOpaqueFragment = R"(
precision mediump float;
in vec2 vUv;
flat in vec4 vRect;
in vec3 vTint;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uAtlas, vRect.xy + fract(vUv) * vRect.zw).rgb * vTint, 1.0);
}
)";

// The mode is a DrawMode sent as a float, rounded before its bits are read: 11 is 8 + 3, so tiled
// and additive, giving vFlags (1, 0, 1).
const char* const kWorldVertex = DUSK_QUAD_INPUTS R"(
out vec2 vUv;
flat out vec4 vRect;
out vec4 vTint;  // colour times light; an outline's plain colour
flat out vec3 vFlags;  // tiled, silhouette, additive
void main() {
    int mode = int(aMode + 0.5);
    int base = mode & 7;
    vFlags = vec3((mode & 8) != 0 ? 1.0 : 0.0, base == 2 ? 1.0 : 0.0, base == 3 ? 1.0 : 0.0);
    vUv = aUv;
    vRect = aRect;
    vTint = vec4(base == 2 ? aColor.rgb : aColor.rgb * aLight, aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Untiled quads must arrive with atlas coordinates already in vUv. Colour is premultiplied, so an
// additive quad's zero alpha keeps all of what lies behind it and adds to it.
const char* const kWorldFragment = R"(
precision mediump float;
in vec2 vUv;
flat in vec4 vRect;
in vec4 vTint;
flat in vec3 vFlags;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec2 uv = mix(vUv, vRect.xy + fract(vUv) * vRect.zw, vFlags.x);
    vec4 tex = texture(uAtlas, uv);
    float a = tex.a * vTint.a;
    vec3 rgb = mix(tex.rgb, vec3(1.0), vFlags.y) * vTint.rgb;
    fragColor = vec4(rgb * a, a * (1.0 - vFlags.z));
}
)";

const char* const kUiVertex = DUSK_QUAD_INPUTS R"(
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// No discard below: with premultiplied colour a transparent fragment blends to nothing.
const char* const kUiImageFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 c = texture(uAtlas, vUv) * vColor;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

const char* const kUiSmoothFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSmooth;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSmooth, vUv) * vColor;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// The font atlas carries glyph coverage in its red channel.
const char* const kUiFontFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    float a = texture(uFont, vUv).r * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// The centre keeps a shade of 1. At a corner q is (0.5, 0.425), length about 0.66, so smoothstep
// gives about 0.92 and a strength of 0.8 leaves about 0.26.
const char* const kVignetteVertex = R"(
layout(location = 0) in vec2 aPos;  // normalised device coordinates
uniform float uVignette;            // strength
out vec3 vShade;
void main() {
    vec2 q = aPos * 0.5 * vec2(1.0, 0.85);
    vShade = vec3(1.0 - uVignette * smoothstep(0.2, 0.75, length(q)));
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* const kVignetteFragment = R"(
precision mediump float;
in vec3 vShade;
out vec4 fragColor;
void main() { fragColor = vec4(vShade, 1.0); }
)";

#undef DUSK_QUAD_INPUTS

}  // namespace dusk::desktop::shaders
