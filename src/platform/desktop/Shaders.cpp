#include "platform/desktop/Shaders.h"

namespace dusk::desktop::shaders {

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aRect;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aLight;
layout(location = 5) in float aMode;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vRect;
out vec4 vColor;
out vec3 vLight;
out vec3 vFlags;
flat out int vMode;
void main() {
    vUv = aUv;
    vRect = aRect;
    vColor = aColor;
    vLight = aLight;
    vMode = int(aMode + 0.5);
    int base = vMode & 7;
    vFlags = vec3((vMode & 8) != 0 ? 1.0 : 0.0, base == 2 ? 1.0 : 0.0, base == 3 ? 1.0 : 0.0);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kOpaqueFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vRect;
in vec4 vColor;
in vec3 vLight;
in vec3 vFlags;  // tiled, silhouette, additive
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec2 uv = mix(vUv, vRect.xy + fract(vUv) * vRect.zw, vFlags.x);
    fragColor = vec4(texture(uAtlas, uv).rgb * vColor.rgb * vLight, 1.0);
}
)";

const char* const kWorldFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vRect;
in vec4 vColor;
in vec3 vLight;
in vec3 vFlags;  // tiled, silhouette, additive
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec2 uv = mix(vUv, vRect.xy + fract(vUv) * vRect.zw, vFlags.x);
    vec4 tex = texture(uAtlas, uv);
    float a = tex.a * vColor.a;
    if (a < 0.004) discard;
    vec3 rgb = mix(tex.rgb * vColor.rgb * vLight, vColor.rgb, vFlags.y);
    fragColor = vec4(rgb * a, a * (1.0 - vFlags.z));
}
)";

const char* const kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vRect;
in vec4 vColor;
in vec3 vLight;
in vec3 vFlags;
flat in int vMode;
uniform sampler2D uAtlas;
uniform sampler2D uSmooth;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    int base = vMode & 7;
    vec4 tex;
    if (base == 4) tex = vec4(1.0, 1.0, 1.0, texture(uFont, vUv).r);
    else if ((vMode & 16) != 0) tex = texture(uSmooth, vUv);
    else tex = texture(uAtlas, vUv);
    vec4 c = tex * vColor;
    if (c.a < 0.004) discard;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

const char* const kScreenVertex = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kVignetteFragment = R"(
precision mediump float;
uniform vec4 uVignette;  // 1/width, 1/height, strength
out vec4 fragColor;
void main() {
    vec2 q = (gl_FragCoord.xy * uVignette.xy - 0.5) * vec2(1.0, 0.85);
    fragColor = vec4(vec3(1.0 - uVignette.z * smoothstep(0.2, 0.75, length(q))), 1.0);
}
)";

}  // namespace dusk::desktop::shaders
