#include "platform/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/desktop/TouchControls.h"
#include "platform/physics/Physics.h"
#include "platform/render/PixelArt.h"
#include "platform/ui/UI.h"

namespace dusk::desktop {
namespace {

// Fragment modes (low three bits) and flags.
enum Mode : int {
    kLitVertex = 0,   // sprites, lines: light computed per corner
    kSilhouette = 2,  // outlines: the sprite's shape in one colour
    kAdditive = 3,    // particles
    kFont = 4,        // text
    kUnlit = 5,       // UI, shadows
    kTiled = 8,       // repeat the texture inside its atlas rectangle
    kSmooth = 16,     // linear filtering (soft UI shapes), not the crisp pixel-art sampler
};

constexpr int kMaxLights = 16;
constexpr int kMaxQuads = 1 << 16;
constexpr int kMaxAtlasHeight = 8192;

const char* kVertex = R"(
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

// The world's fragments: one texture read and no branches, because a software
// rasteriser pays for every path of a branchy shader. Light comes per vertex.
const char* kWorldFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vRect;
in vec4 vColor;
in vec3 vLight;
in vec3 vFlags;  // tiled, silhouette, additive
uniform sampler2D uAtlas;
uniform vec4 uVignette;  // 1/width, 1/height, strength
out vec4 fragColor;
void main() {
    vec2 uv = mix(vUv, vRect.xy + fract(vUv) * vRect.zw, vFlags.x);
    vec4 tex = texture(uAtlas, uv);
    float a = tex.a * vColor.a;
    if (a < 0.004) discard;
    vec3 rgb = mix(tex.rgb * vColor.rgb * vLight, vColor.rgb, vFlags.y);
    vec2 q = (gl_FragCoord.xy * uVignette.xy - 0.5) * vec2(1.0, 0.85);
    rgb *= 1.0 - uVignette.z * smoothstep(0.2, 0.75, length(q));
    fragColor = vec4(rgb * a, a * (1.0 - vFlags.z));
}
)";

// Text, soft shapes and crisp images over the world; few pixels, so one shader serves them all.
const char* kUiFragment = R"(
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

struct Vert {
    float x, y, z;
    float u, v;
    float rx, ry, rw, rh;
    float r, g, b, a;
    float lr, lg, lb;
    float mode;
};

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the image's top row
};

struct Mat4 {
    float m[16] = {};  // column-major
    float& at(int row, int col) { return m[col * 4 + row]; }
};

struct LightData {
    Vec3 pos;
    float range;
    Vec3 color;  // times intensity
};

float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Soft shapes for the UI, touch controls, shadows and particles (drawn with linear filtering).
std::unique_ptr<Sprite> makeSoftSprite(const char* name, int size, float (*alphaAt)(float r)) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float a = std::clamp(alphaAt(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            px[(y * size + x) * 4 + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
        }
    return std::make_unique<Sprite>(name, size, size, std::move(px), Vec2{0.5f, 0.5f}, 16.0f);
}

}  // namespace

struct Renderer::Impl {
    GLuint program = 0, uiProgram = 0, vao = 0, vbo = 0, ibo = 0;
    GLuint atlasTex = 0, fontTex = 0, nearestSampler = 0, linearSampler = 0;
    GLint uViewProj = -1, uVignette = -1, uUiViewProj = -1;
    // The world is drawn at about the art's own pixel density, then scaled up whole.
    GLuint worldFbo = 0, worldColor = 0, worldDepth = 0;
    int worldW = 0, worldH = 0;
    void ensureWorldTarget(int w, int h) {
        if (worldFbo && w == worldW && h == worldH) return;
        if (!worldFbo) {
            glGenFramebuffers(1, &worldFbo);
            glGenTextures(1, &worldColor);
            glGenRenderbuffers(1, &worldDepth);
        }
        worldW = w;
        worldH = h;
        glBindTexture(GL_TEXTURE_2D, worldColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, worldDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, worldFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, worldColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("renderer: the low-resolution world target is unavailable; drawing at full size");
            glDeleteFramebuffers(1, &worldFbo);
            worldFbo = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    int atlasW = 2048, atlasH = 0;
    std::unordered_map<const Sprite*, UvRect> slots;
    std::unordered_set<const Sprite*> rejected;  // too big for the atlas: logged once, never drawn
    std::vector<const Sprite*> missing;
    std::vector<std::unique_ptr<Sprite>> internal;
    const Sprite *white = nullptr, *round = nullptr, *ring = nullptr, *shadow = nullptr, *particle = nullptr;
    FontAtlas font;
    std::vector<Vert> verts;
    bool warnedFull = false;

    // Per frame.
    Vec3 camPos, camRight, camUp, camFwd;
    Vec3 spriteRight, spriteUp;  // the unshaken view's axes: sprites do not wobble with a shake's roll
    Color ambient;
    std::vector<LightData> lights;
    float uiScale = 1, uiX = 0, uiY = 0;

    bool init(std::string& error);
    void buildAtlas();
    const UvRect* uvOf(const Sprite* s) {
        if (!s) return nullptr;
        auto it = slots.find(s);
        if (it != slots.end()) return &it->second;
        if (!rejected.count(s)) missing.push_back(s);
        return nullptr;
    }
    // Ambient plus every light reaching p (only those in `near`, when given).
    Vec3 lightAt(Vec3 p, const std::vector<const LightData*>* near = nullptr) const {
        Vec3 l{ambient.r, ambient.g, ambient.b};
        auto add = [&](const LightData& L) {
            const float d2 = (L.pos - p).sqrLength();
            if (d2 >= L.range * L.range) return;
            const float x = 1 - std::sqrt(d2) / L.range;
            l += L.color * (x * x * (3 - 2 * x));
        };
        if (near) {
            for (const LightData* L : *near) add(*L);
        } else {
            for (const LightData& L : lights) add(L);
        }
        return {std::min(l.x, 1.6f), std::min(l.y, 1.6f), std::min(l.z, 1.6f)};
    }
    // The lights that can reach a sphere.
    void lightsNear(Vec3 center, float radius, std::vector<const LightData*>& out) const {
        out.clear();
        for (const LightData& L : lights)
            if ((L.pos - center).sqrLength() < (L.range + radius) * (L.range + radius)) out.push_back(&L);
    }
    std::vector<const LightData*> nearScratch;
    float viewDepth(Vec3 p) const { return (p - camPos).dot(camFwd); }
    float tanY = 0.5f, tanX = 0.9f;
    // A sphere at least partly inside the view (a little margin for the shake).
    bool visible(Vec3 center, float radius) const {
        const Vec3 d = center - camPos;
        const float z = d.dot(camFwd);
        if (z + radius < 0.1f) return false;
        const float zz = std::max(z, 0.1f) * 1.05f;
        return std::fabs(d.dot(camRight)) - radius <= zz * tanX && std::fabs(d.dot(camUp)) - radius <= zz * tanY;
    }

    void quad(const Vec3 p[4], const Vec2 uv[4], UvRect rect, Color c, const Vec3 light[4], int mode) {
        // p: bottom-left, bottom-right, top-right, top-left.
        for (int i = 0; i < 4; ++i)
            verts.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, rect.u0, rect.v0, rect.u1 - rect.u0,
                             rect.v1 - rect.v0, c.r, c.g, c.b, c.a, light[i].x, light[i].y, light[i].z,
                             static_cast<float>(mode)});
    }
    void quadFlat(const Vec3 p[4], UvRect uv, Color c, Vec3 light, int mode, bool flip = false) {
        const Vec2 t[4] = {{flip ? uv.u1 : uv.u0, uv.v1},
                           {flip ? uv.u0 : uv.u1, uv.v1},
                           {flip ? uv.u0 : uv.u1, uv.v0},
                           {flip ? uv.u1 : uv.u0, uv.v0}};
        const Vec3 l[4] = {light, light, light, light};
        quad(p, t, uv, c, l, mode);
    }

    // --- World ---
    void setupCamera(Engine& e, int width, int height, Mat4& viewProj);
    void gatherLights(Engine& e);
    void emitSprite(SpriteRenderer& sr, int mode, Color tint, Vec3 offset);
    void emitShadow(SpriteRenderer& sr, GameObject* body);
    void emitMesh(MeshRenderer& mr);
    void emitParticles(ParticleEffect& pe);
    void emitLine(LineDrawer& ld);

    // --- UI ---
    void uiQuad(float x, float y, float w, float h, UvRect uv, Color c, int mode) {
        const Vec3 p[4] = {{x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}, {x, y, 0}};
        quadFlat(p, uv, c, {1, 1, 1}, mode);
    }
    void uiSolid(float x, float y, float w, float h, Color c) { uiQuad(x, y, w, h, *uvOf(white), c, kUnlit); }
    void uiFrame(float x, float y, float w, float h, float t, Color c) {
        uiSolid(x - t, y - t, w + 2 * t, t, c);
        uiSolid(x - t, y + h, w + 2 * t, t, c);
        uiSolid(x - t, y, t, h, c);
        uiSolid(x + w, y, t, h, c);
    }
    void uiShape(const Sprite* s, float cx, float cy, float radius, Color c) {
        if (const UvRect* uv = uvOf(s))
            uiQuad(cx - radius, cy - radius, radius * 2, radius * 2, *uv, c, kUnlit | kSmooth);
    }
    void uiString(std::string_view s, float x, float baseline, float size, Color c);
    void uiGlyph(int n, float x, float top, float size, Color c);
    void uiText(const Text& t, const UIRect& r);
    void uiImage(const Image& img, const UIRect& r, Color tint);
    void uiObject(GameObject* o);
    void uiCentered(std::string_view s, float cx, float cy, float size, Color c) {
        const float w = font.measure(s, size);
        uiString(s, cx - w / 2, cy + font.ascent(size) * 0.72f - font.ascent(size) * 0.36f, size, c);
    }
};

bool Renderer::Impl::init(std::string& error) {
    program = buildProgram(kVertex, kWorldFragment, error);
    if (!program) return false;
    uiProgram = buildProgram(kVertex, kUiFragment, error);
    if (!uiProgram) return false;
    uViewProj = glGetUniformLocation(program, "uViewProj");
    uVignette = glGetUniformLocation(program, "uVignette");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uAtlas"), 0);
    uUiViewProj = glGetUniformLocation(uiProgram, "uViewProj");
    glUseProgram(uiProgram);
    glUniform1i(glGetUniformLocation(uiProgram, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(uiProgram, "uSmooth"), 1);
    glUniform1i(glGetUniformLocation(uiProgram, "uFont"), 2);

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Vert);
    auto attr = [&](GLuint loc, int n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attr(0, 3, offsetof(Vert, x));
    attr(1, 2, offsetof(Vert, u));
    attr(2, 4, offsetof(Vert, rx));
    attr(3, 4, offsetof(Vert, r));
    attr(4, 3, offsetof(Vert, lr));
    attr(5, 1, offsetof(Vert, mode));
    std::vector<uint32_t> idx(static_cast<size_t>(kMaxQuads) * 6);
    for (uint32_t q = 0; q < kMaxQuads; ++q) {
        const uint32_t b = q * 4;
        const uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::memcpy(&idx[q * 6], tri, sizeof tri);
    }
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);

    glGenSamplers(1, &nearestSampler);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &linearSampler);
    glSamplerParameteri(linearSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linearSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The built-in shapes.
    std::vector<uint8_t> w(4 * 4 * 4, 255);
    internal.push_back(std::make_unique<Sprite>("_white", 4, 4, w, Vec2{0.5f, 0.5f}, 16.0f));
    white = internal.back().get();
    internal.push_back(makeSoftSprite("_round", 64, [](float r) { return (1 - r) * 32; }));
    round = internal.back().get();
    internal.push_back(makeSoftSprite("_ring", 64, [](float r) { return std::min((1 - r) * 32, (r - 0.86f) * 32); }));
    ring = internal.back().get();
    internal.push_back(makeSoftSprite("_shadow", 64, [](float r) { return (1 - r * r) * 1.2f; }));
    shadow = internal.back().get();
    internal.push_back(makeSoftSprite("_particle", 16, [](float r) { return std::pow(std::max(0.0f, 1 - r), 1.5f); }));
    particle = internal.back().get();

    glGenTextures(1, &atlasTex);
    buildAtlas();

    std::string fontError;
    glGenTextures(1, &fontTex);
    glBindTexture(GL_TEXTURE_2D, fontTex);
    if (font.load(FontAtlas::defaultFontPath(), 40, fontError)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width, font.height, 0, GL_RED, GL_UNSIGNED_BYTE, font.alpha.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else {
        log("text will not show: " + fontError);
        const uint8_t zero = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void Renderer::Impl::buildAtlas() {
    // Every registered sprite plus anything met while drawing; packed again whenever a new one appears.
    std::vector<const Sprite*> all;
    for (auto& s : internal) all.push_back(s.get());
    for (const std::string& n : Assets::names(AssetKind::Sprite))
        if (const Sprite* s = Assets::find<Sprite>(n)) all.push_back(s);
    for (auto& [s, _] : slots) all.push_back(s);
    for (const Sprite* s : missing) all.push_back(s);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::erase_if(all, [&](const Sprite* s) {
        const bool bad = s->width <= 0 || s->height <= 0 || s->width + 4 > atlasW || s->height + 4 > kMaxAtlasHeight;
        if (bad && rejected.insert(s).second)
            log("sprite \"" + s->name() + "\" (" + std::to_string(s->width) + "x" + std::to_string(s->height) +
                ") cannot be drawn: too big for the atlas");
        return bad;
    });
    missing.clear();

    std::vector<std::pair<int, int>> sizes;
    for (const Sprite* s : all) sizes.push_back({s->width, s->height});
    std::vector<AtlasSlot> placed;
    const int used = packAtlas(sizes, atlasW, 2, placed);
    atlasH = 64;
    while (atlasH < used && atlasH < kMaxAtlasHeight) atlasH *= 2;
    std::vector<uint8_t> px(static_cast<size_t>(atlasW) * atlasH * 4, 0);
    slots.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        const Sprite* s = all[i];
        const AtlasSlot& a = placed[i];
        if (a.w <= 0 || a.y + a.h + 2 > atlasH) {
            // The atlas is full: what does not fit is not drawn (said once).
            if (rejected.insert(s).second) log("sprite \"" + s->name() + "\" cannot be drawn: the atlas is full");
            continue;
        }
        const bool hasPixels = s->pixels.size() >= static_cast<size_t>(s->width) * s->height * 4;
        // Copy with a one-pixel border repeated around it, so edges never pick up a neighbour.
        for (int y = -1; y <= a.h; ++y)
            for (int x = -1; x <= a.w; ++x) {
                const int sx = std::clamp(x, 0, a.w - 1), sy = std::clamp(y, 0, a.h - 1);
                uint8_t* d = &px[((a.y + y) * atlasW + a.x + x) * 4];
                if (hasPixels)
                    std::memcpy(d, &s->pixels[(sy * s->width + sx) * 4], 4);
                else
                    d[0] = 255, d[1] = 0, d[2] = 255, d[3] = 255;
            }
        slots[s] = {static_cast<float>(a.x) / atlasW, static_cast<float>(a.y) / atlasH,
                    static_cast<float>(a.x + a.w) / atlasW, static_cast<float>(a.y + a.h) / atlasH};
    }
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasW, atlasH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

void Renderer::Impl::setupCamera(Engine& e, int width, int height, Mat4& vp) {
    Vec3 rot{45, 0, 0};
    float fov = 60;
    camPos = {0, 10, -10};
    for (FollowCamera* cam : e.registry<FollowCamera>().snapshot()) {
        if (!cam->isActiveAndEnabled()) continue;
        camPos = cam->viewPosition();
        rot = cam->viewRotation();
        fov = cam->fieldOfView;
        break;
    }
    const Mat3 r = Mat3::rotationEuler(rot);
    const Mat3 steady = Mat3::rotationEuler({rot.x, rot.y, 0});
    spriteRight = steady * Vec3{1, 0, 0};
    spriteUp = steady * Vec3{0, 1, 0};
    camRight = r * Vec3{1, 0, 0};
    camUp = r * Vec3{0, 1, 0};
    camFwd = r * Vec3{0, 0, 1};
    const float n = 0.1f, f = 300.0f;
    const float t = 1.0f / std::tan(std::clamp(fov, 1.0f, 170.0f) * kDegToRad * 0.5f);
    const float aspect = static_cast<float>(width) / std::max(1, height);
    tanY = 1.0f / t;
    tanX = tanY * aspect;
    const float A = (f + n) / (f - n), B = -2 * f * n / (f - n);
    auto row = [&](int i, Vec3 axis, float k) {
        vp.at(i, 0) = axis.x * k;
        vp.at(i, 1) = axis.y * k;
        vp.at(i, 2) = axis.z * k;
        vp.at(i, 3) = -axis.dot(camPos) * k;
    };
    row(0, camRight, t / aspect);
    row(1, camUp, t);
    row(2, camFwd, A);
    vp.at(2, 3) += B;
    row(3, camFwd, 1);
}

void Renderer::Impl::gatherLights(Engine& e) {
    lights.clear();
    ambient = RenderSettings::ambientLight();
    for (Light* l : e.registry<Light>().snapshot()) {
        if (!l->isActiveAndEnabled() || l->range <= 0 || l->intensity <= 0) continue;
        lights.push_back(
            {l->gameObject()->position(), l->range, Vec3{l->color.r, l->color.g, l->color.b} * l->intensity});
    }
    // The lights nearest to what the camera looks at matter most.
    const Vec3 focus = camPos + camFwd * 12.0f;
    if (lights.size() > kMaxLights) {
        std::partial_sort(lights.begin(), lights.begin() + kMaxLights, lights.end(),
                          [&](const LightData& a, const LightData& b) {
                              return Vec3::distance(a.pos, focus) - a.range < Vec3::distance(b.pos, focus) - b.range;
                          });
        lights.resize(kMaxLights);
    }
}

void Renderer::Impl::emitSprite(SpriteRenderer& sr, int mode, Color tint, Vec3 offset) {
    const Sprite* s = sr.sprite;
    const UvRect* uv = uvOf(s);
    if (!uv) return;
    GameObject* o = sr.gameObject();
    // Standing on its pivot and turned to face the view, so pixel art keeps its
    // shape anywhere on screen; the object's scale still sizes and flips it.
    const Vec3 scale = o->lossyScale();
    const Vec3 base = o->position() + offset;
    const Vec2 size = s->worldSize();
    const float x0 = -s->pivot.x * size.x * scale.x, x1 = (1 - s->pivot.x) * size.x * scale.x;
    const float y0 = -s->pivot.y * size.y * scale.y, y1 = (1 - s->pivot.y) * size.y * scale.y;
    const Vec3 p[4] = {base + spriteRight * x0 + spriteUp * y0, base + spriteRight * x1 + spriteUp * y0,
                       base + spriteRight * x1 + spriteUp * y1, base + spriteRight * x0 + spriteUp * y1};
    const float v0 = sr.flipY ? uv->v1 : uv->v0, v1 = sr.flipY ? uv->v0 : uv->v1;
    const float u0 = sr.flipX ? uv->u1 : uv->u0, u1 = sr.flipX ? uv->u0 : uv->u1;
    const Vec2 t[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Vec3 l[4];
    for (int i = 0; i < 4; ++i) l[i] = mode == kLitVertex ? lightAt(p[i]) : Vec3{1, 1, 1};
    quad(p, t, *uv, tint, l, mode);
}

void Renderer::Impl::emitShadow(SpriteRenderer& sr, GameObject* body) {
    const UvRect* uv = uvOf(shadow);
    if (!uv || !sr.sprite) return;
    GameObject* o = sr.gameObject();
    const Vec3 c = body->position() + Vec3{0, 0.02f, 0};
    const float w = sr.sprite->worldSize().x * std::fabs(o->lossyScale().x) * 0.5f;
    const float d = w * 0.55f;
    const Vec3 p[4] = {c + Vec3{-w, 0, -d}, c + Vec3{w, 0, -d}, c + Vec3{w, 0, d}, c + Vec3{-w, 0, d}};
    quadFlat(p, *uv, {0.01f, 0.01f, 0.03f, 0.7f * sr.color.a}, {1, 1, 1}, kUnlit);
}

void Renderer::Impl::emitMesh(MeshRenderer& mr) {
    const Material* mat = mr.material;
    const Sprite* tex = mat && mat->texture ? mat->texture : white;
    const UvRect* uv = uvOf(tex);
    if (!uv) return;
    GameObject* o = mr.gameObject();
    const Mat3 m = o->worldMatrix();
    const Vec3 c = o->position();
    const Vec3 h = mr.size * 0.5f;
    const Color col = mat ? mat->color : Color::white();
    // Texture repeats once per texture's world size.
    const Vec2 texWorld = tex->worldSize();
    // Faces are cut into cells of about half a unit, lit at their corners: smooth
    // pools of light for a few vertices, where a per-pixel loop would cost a software rasteriser dearly.
    auto face = [&](Vec3 a, Vec3 b, Vec3 d, float wu, float hv) {
        const Vec3 pa = c + m * a, pb = c + m * b, pd = c + m * d;
        const Vec3 ex = pb - pa, ey = pd - pa;
        lightsNear(pa + (ex + ey) * 0.5f, (ex + ey).length() * 0.5f, nearScratch);
        // Only faces that a light reaches need the finer cells.
        const bool lit1 = !nearScratch.empty();
        const int nx = lit1 ? std::clamp(static_cast<int>(std::ceil(ex.length() / 0.5f - 0.01f)), 1, 32) : 1;
        const int ny = lit1 ? std::clamp(static_cast<int>(std::ceil(ey.length() / 0.5f - 0.01f)), 1, 32) : 1;
        const float su = wu / texWorld.x * mr.textureScale.x, sv = hv / texWorld.y * mr.textureScale.y;
        const float ou = mr.textureOffset.x, ov = -mr.textureOffset.y;
        std::vector<Vec3> lit(static_cast<size_t>(nx + 1) * (ny + 1));
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                lit[j * (nx + 1) + i] =
                    lightAt(pa + ex * (static_cast<float>(i) / nx) + ey * (static_cast<float>(j) / ny), &nearScratch);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const float u0 = static_cast<float>(i) / nx, u1 = static_cast<float>(i + 1) / nx;
                const float v0 = static_cast<float>(j) / ny, v1 = static_cast<float>(j + 1) / ny;
                const Vec3 p[4] = {pa + ex * u0 + ey * v0, pa + ex * u1 + ey * v0, pa + ex * u1 + ey * v1,
                                   pa + ex * u0 + ey * v1};
                const Vec2 t[4] = {{ou + su * u0, ov + sv * (1 - v0)},
                                   {ou + su * u1, ov + sv * (1 - v0)},
                                   {ou + su * u1, ov + sv * (1 - v1)},
                                   {ou + su * u0, ov + sv * (1 - v1)}};
                const Vec3 l[4] = {lit[j * (nx + 1) + i], lit[j * (nx + 1) + i + 1], lit[(j + 1) * (nx + 1) + i + 1],
                                   lit[(j + 1) * (nx + 1) + i]};
                quad(p, t, *uv, col, l, kLitVertex | kTiled);
            }
    };
    const bool flatY = mr.size.y <= 1e-4f, flatZ = mr.size.z <= 1e-4f;
    // Top (or the ground quad itself).
    if (!flatZ) face({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, h.z}, mr.size.x, mr.size.z);
    if (!flatY) {
        // Front (towards the camera), then the sides and back for boxes.
        face({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, mr.size.x, mr.size.y);
        if (!flatZ) {
            face({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {h.x, h.y, h.z}, mr.size.x, mr.size.y);
            face({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, mr.size.z, mr.size.y);
            face({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, mr.size.z, mr.size.y);
        }
    }
}

void Renderer::Impl::emitParticles(ParticleEffect& pe) {
    const UvRect* uv = uvOf(particle);
    if (!uv) return;
    for (const ParticleEffect::Particle& p : pe.particles()) {
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
        // Fade in quickly, out slowly.
        const float fade = std::min(life * 8, 1.0f) * (1 - life * life);
        Color c = p.color;
        c.a *= fade;
        const float s = p.size * 0.5f;
        const Vec3 r = camRight * s, u = camUp * s;
        const Vec3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        quadFlat(q, *uv, c, {1, 1, 1}, kAdditive);
    }
}

void Renderer::Impl::emitLine(LineDrawer& ld) {
    const std::vector<Vec3> pts = ld.points();
    const UvRect* uv = uvOf(white);
    if (!uv || pts.size() < 2) return;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 a = pts[i], b = pts[i + 1];
        Vec3 side = (b - a).cross(camFwd).normalized() * (ld.width * 0.5f);
        if (side.sqrLength() == 0) side = camRight * (ld.width * 0.5f);
        const Vec3 p[4] = {a - side, b - side, b + side, a + side};
        const Vec3 la = lightAt(a), lb = lightAt(b);
        const Vec3 l[4] = {la, lb, lb, la};
        const Vec2 t[4] = {{uv->u0, uv->v1}, {uv->u1, uv->v1}, {uv->u1, uv->v0}, {uv->u0, uv->v0}};
        quad(p, t, *uv, ld.color, l, kLitVertex);
    }
}

// ------------------------------------------------------------------- UI

void Renderer::Impl::uiString(std::string_view s, float x, float baseline, float size, Color c) {
    const float k = font.scaleFor(size);
    for (size_t i = 0; i < s.size();) {
        const FontAtlas::Glyph& g = font.glyph(nextCodepoint(s, i));
        if (g.x1 > g.x0) {
            const Vec3 p[4] = {{x + g.x0 * k, baseline + g.y1 * k, 0},
                               {x + g.x1 * k, baseline + g.y1 * k, 0},
                               {x + g.x1 * k, baseline + g.y0 * k, 0},
                               {x + g.x0 * k, baseline + g.y0 * k, 0}};
            quadFlat(p, {g.u0, g.v0, g.u1, g.v1}, c, {1, 1, 1}, kFont);
        }
        x += g.advance * k;
    }
}

void Renderer::Impl::uiGlyph(int n, float x, float top, float size, Color c) {
    // Art named "glyphN" wins; otherwise a drawn key cap or pad button with its label.
    if (const Sprite* art = Assets::find<Sprite>("glyph" + std::to_string(n))) {
        if (const UvRect* uv = uvOf(art)) uiQuad(x, top, size, size, *uv, c, kUnlit);
        return;
    }
    static const char* kKeys[] = {"A", "W", "S", "D", "F", "R", "Spc", "Shift"};
    static const char* kPad[] = {"A", "B", "X", "Y", "L"};
    static const char* kShapes[] = {"\xC3\x97", "\xE2\x97\x8B", "\xE2\x96\xA1", "\xE2\x96\xB3", "L"};
    static const Color kPadColors[] = {{0.35f, 0.75f, 0.35f, 1},
                                       {0.85f, 0.3f, 0.3f, 1},
                                       {0.3f, 0.5f, 0.9f, 1},
                                       {0.9f, 0.8f, 0.3f, 1},
                                       {0.6f, 0.6f, 0.65f, 1}};
    const float cx = x + size / 2, cy = top + size / 2;
    if (n >= 0 && n < 8) {
        uiSolid(x + 1, top + 1, size - 2, size - 2, Color{0.12f, 0.11f, 0.10f, 0.9f * c.a});
        uiSolid(x + 2, top + 2, size - 4, size - 6, Color{0.88f, 0.85f, 0.78f, c.a});
        const float fs = n >= 6 ? size * 0.36f : size * 0.62f;
        uiCentered(kKeys[n], cx, cy - size * 0.05f, fs, Color{0.15f, 0.13f, 0.12f, c.a});
    } else if (n >= 8 && n <= 12) {
        uiShape(round, cx, cy, size * 0.48f, Color{0.12f, 0.12f, 0.14f, 0.95f * c.a});
        const Color pc = kPadColors[n - 8];
        uiCentered(kPad[n - 8], cx, cy, size * 0.6f, Color{pc.r, pc.g, pc.b, c.a});
    } else if (n >= 13 && n <= 17) {
        uiShape(round, cx, cy, size * 0.48f, Color{0.2f, 0.2f, 0.24f, 0.95f * c.a});
        uiCentered(kShapes[n - 13], cx, cy, size * 0.62f, Color{0.9f, 0.9f, 0.95f, c.a});
    }
}

void Renderer::Impl::uiText(const Text& t, const UIRect& r) {
    if (!font.loaded()) return;
    struct Piece {
        std::string text;  // a word or the spaces after it
        int sprite = -1;
        Color color;
        float size;
        float width;
        bool space;
    };
    std::vector<std::vector<Piece>> lines(1);
    const float maxW = t.wrap && r.width > 0 ? r.width : 1e9f;
    float lineW = 0;
    const Color base = t.color;
    for (const RichSpan& span : RichText::parse(t.text, base, t.fontSize)) {
        if (span.kind == RichSpan::Kind::Break) {
            lines.emplace_back();
            lineW = 0;
            continue;
        }
        std::vector<Piece> pieces;
        if (span.kind == RichSpan::Kind::Sprite) {
            const float gs = font.lineHeight(span.size) * 0.95f;
            pieces.push_back({"", span.sprite, span.color, span.size, gs, false});
        } else {
            size_t i = 0;
            const std::string& s = span.text;
            while (i < s.size()) {
                const bool sp = s[i] == ' ';
                size_t j = i;
                while (j < s.size() && (s[j] == ' ') == sp) ++j;
                std::string w = s.substr(i, j - i);
                pieces.push_back({w, -1, span.color, span.size, font.measure(w, span.size), sp});
                i = j;
            }
        }
        for (Piece& p : pieces) {
            // Wrap before a word that does not fit; spaces at a wrap vanish.
            if (!p.space && lineW + p.width > maxW && lineW > 0) {
                while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
                lines.emplace_back();
                lineW = 0;
            }
            if (p.space && lineW == 0 && lines.size() > 1) continue;
            lineW += p.width;
            lines.back().push_back(std::move(p));
        }
    }
    // Vertical: the block sits in the middle of the label.
    std::vector<float> heights, widths;
    float total = 0;
    for (auto& line : lines) {
        float h = font.lineHeight(t.fontSize), w = 0;
        for (auto& p : line) {
            h = std::max(h, font.lineHeight(p.size));
            w += p.width;
        }
        heights.push_back(h);
        widths.push_back(w);
        total += h;
    }
    float y = r.y + (r.height > 0 ? (r.height - total) / 2 : 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = r.x;
        if (t.alignment == TextAlign::Center)
            x = r.x + (r.width - widths[li]) / 2;
        else if (t.alignment == TextAlign::Right)
            x = r.x + r.width - widths[li];
        const float baseline = y + heights[li] * 0.8f;
        for (auto& p : lines[li]) {
            if (p.sprite >= 0)
                uiGlyph(p.sprite, x, y + (heights[li] - p.width) / 2, p.width, p.color);
            else if (!p.space) {
                // A dark edge keeps text readable over the night scene.
                Color shadowC{0, 0, 0, p.color.a * 0.6f};
                uiString(p.text, x + 1.5f, baseline + 1.5f, p.size, shadowC);
                uiString(p.text, x, baseline, p.size, p.color);
            }
            x += p.width;
        }
        y += heights[li];
    }
}

void Renderer::Impl::uiImage(const Image& img, const UIRect& r0, Color tint) {
    const Sprite* s = img.sprite ? img.sprite : white;
    const UvRect* uvp = uvOf(s);
    if (!uvp) return;
    UIRect r = r0;
    if (img.preserveAspect && img.sprite && s->height > 0 && r.height > 0) {
        const float aspect = static_cast<float>(s->width) / s->height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    // uvRect counts from the bottom-left of the sprite; the atlas from its top-left.
    const UvRect a = *uvp;
    const float du = a.u1 - a.u0, dv = a.v1 - a.v0;
    UvRect uv{a.u0 + img.uvRect.x * du, a.v0 + (1 - img.uvRect.y - img.uvRect.height) * dv,
              a.u0 + (img.uvRect.x + img.uvRect.width) * du, a.v0 + (1 - img.uvRect.y) * dv};
    const float fill = clamp01(img.fillAmount);
    if (fill <= 0) return;
    const int mode = kUnlit;
    if (img.fillMethod == FillMethod::Horizontal) {
        UvRect f = uv;
        f.u1 = uv.u0 + (uv.u1 - uv.u0) * fill;
        uiQuad(r.x, r.y, r.width * fill, r.height, f, tint, mode);
    } else if (img.fillMethod == FillMethod::Vertical) {
        UvRect f = uv;
        f.v0 = uv.v1 - (uv.v1 - uv.v0) * fill;
        uiQuad(r.x, r.y + r.height * (1 - fill), r.width, r.height * fill, f, tint, mode);
    } else {
        // Clockwise from the top, as a fan of thin wedges clipped to the rectangle.
        const Vec2 c = r.center();
        const float hw = r.width / 2, hh = r.height / 2;
        auto edge = [&](float ang) {
            const Vec2 d{std::sin(ang), -std::cos(ang)};
            const float k = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                                     std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
            return c + d * k;
        };
        auto tex = [&](Vec2 p) {
            return Vec2{uv.u0 + (p.x - r.x) / r.width * (uv.u1 - uv.u0),
                        uv.v0 + (p.y - r.y) / r.height * (uv.v1 - uv.v0)};
        };
        const int steps = std::max(2, static_cast<int>(48 * fill));
        const float end = fill * 6.2831853f;
        for (int i = 0; i < steps; ++i) {
            const Vec2 p1 = edge(end * i / steps), p2 = edge(end * (i + 1) / steps);
            const Vec3 p[4] = {{c.x, c.y, 0}, {p1.x, p1.y, 0}, {p2.x, p2.y, 0}, {c.x, c.y, 0}};
            const Vec2 t[4] = {tex(c), tex(p1), tex(p2), tex(c)};
            const Vec3 l[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
            quad(p, t, uv, tint, l, mode);
        }
    }
}

void Renderer::Impl::uiObject(GameObject* o) {
    if (!o->activeSelf()) return;
    const UIRect r = RectTransform::rectOf(o);
    for (auto& comp : o->components()) {
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get())) {
            Color tint = img->color;
            // A selectable that uses this image shows its state (hover, focus, pressed, disabled) on it.
            for (auto& other : o->components())
                if (auto* sel = dynamic_cast<Selectable*>(other.get()); sel && sel->targetImage.get() == img)
                    tint = tint * sel->stateColor();
            if (o->parent())
                if (auto* sel = o->parent()->getComponent<Selectable>(); sel && sel->targetImage.get() == img)
                    tint = tint * sel->stateColor();
            uiImage(*img, r, tint);
        } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
            uiText(*txt, r);
        }
    }
    for (GameObject* ch : o->children()) uiObject(ch);
    if (auto* sel = o->getComponent<Selectable>(); sel && sel->isActiveAndEnabled()) {
        if (UISystem::selected() == o && sel->interactable)
            uiFrame(r.x, r.y, r.width, r.height, 3, {1, 0.82f, 0.4f, 0.95f});
        if (auto* dd = dynamic_cast<Dropdown*>(sel); dd && dd->expanded() && !dd->options.empty()) {
            // The rows where the UI takes pointer clicks, so drawing and picking agree.
            const int n = static_cast<int>(dd->options.size());
            const UIRect first = dd->optionRect(0), last = dd->optionRect(n - 1);
            const float listH = last.y + last.height - first.y;
            uiSolid(first.x, first.y, first.width, listH, {0.08f, 0.07f, 0.09f, 0.95f});
            for (int i = 0; i < n; ++i) {
                const UIRect row = dd->optionRect(i);
                if (i == dd->highlighted()) uiSolid(row.x, row.y, row.width, row.height, {0.35f, 0.28f, 0.18f, 1});
                Text label;
                label.text = dd->options[i];
                label.fontSize = std::min(22.0f, row.height * 0.7f);
                label.color = i == dd->value() ? Color{1, 0.85f, 0.5f, 1} : Color{0.9f, 0.9f, 0.9f, 1};
                uiText(label, {row.x + 10, row.y, row.width - 20, row.height});
            }
            uiFrame(first.x, first.y, first.width, listH, 1, {0.6f, 0.5f, 0.35f, 1});
        }
    }
}

// ------------------------------------------------------------------ Renderer

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string& error) { return impl_->init(error); }

void Renderer::shutdown() {
    Impl& I = *impl_;
    if (!I.program) return;
    glDeleteProgram(I.program);
    glDeleteProgram(I.uiProgram);
    glDeleteBuffers(1, &I.vbo);
    glDeleteBuffers(1, &I.ibo);
    glDeleteVertexArrays(1, &I.vao);
    glDeleteTextures(1, &I.atlasTex);
    glDeleteTextures(1, &I.fontTex);
    glDeleteSamplers(1, &I.nearestSampler);
    glDeleteSamplers(1, &I.linearSampler);
    I.program = 0;
}

void Renderer::uiTransform(int width, int height, float& scale, float& ox, float& oy) {
    scale = std::min(width / 1280.0f, height / 720.0f);
    ox = (width - 1280.0f * scale) / 2;
    oy = (height - 720.0f * scale) / 2;
}

void Renderer::clearOnly(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.02f, 0.02f, 0.04f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<uint8_t> Renderer::readPixels(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void Renderer::render(Engine& e, int width, int height, const TouchControls* touch,
                      const std::vector<Overlay>& overlays) {
    Impl& I = *impl_;
    stats_ = {};
    Mat4 viewProj;
    I.setupCamera(e, width, height, viewProj);
    I.gatherLights(e);
    stats_.lights = static_cast<int>(I.lights.size());

    struct Item {
        float depth;
        int order;
        int kind;  // 0 sprite, 1 mesh, 2 particles, 3 line
        Component* c;
    };
    std::vector<Item> items;
    std::vector<MeshRenderer*> opaque;
    std::vector<std::pair<SpriteRenderer*, GameObject*>> shadowed;
    size_t opaqueVerts = 0, worldVerts = 0;

    for (int attempt = 0; attempt < 2; ++attempt) {
        I.verts.clear();
        items.clear();
        opaque.clear();
        shadowed.clear();
        for (SpriteRenderer* sr : e.registry<SpriteRenderer>().snapshot()) {
            if (!sr->isActiveAndEnabled() || !sr->sprite) continue;
            const Vec3 p = sr->gameObject()->position();
            const float d = I.viewDepth(p);
            const Vec2 ws = sr->sprite->worldSize();
            const Vec3 sc = sr->gameObject()->lossyScale();
            if (!I.visible(p, (std::fabs(ws.x * sc.x) + std::fabs(ws.y * sc.y)) * 0.75f)) continue;
            items.push_back({d, sr->sortingOrder, 0, sr});
            // Characters (movers, path agents, tagged actors) stand on a blob shadow.
            GameObject* body = nullptr;
            for (GameObject* o = sr->gameObject(); o && !body; o = o->parent()) {
                if (o->tag == "Player" || o->tag == "Enemy" || o->tag == "Clown") body = o;
                for (auto& c : o->components())
                    if (c->movesAsBody()) body = o;
            }
            // One shadow per character, under its first sprite.
            if (body && std::none_of(shadowed.begin(), shadowed.end(), [&](auto& p) { return p.second == body; }))
                shadowed.push_back({sr, body});
        }
        for (MeshRenderer* mr : e.registry<MeshRenderer>().snapshot()) {
            if (!mr->isActiveAndEnabled()) continue;
            const Vec3 ms = mr->size.scaled(mr->gameObject()->lossyScale());
            if (!I.visible(mr->gameObject()->position(), ms.length() * 0.5f + 0.01f)) continue;
            const bool transparent = mr->material && (mr->material->transparent || mr->material->color.a < 1);
            if (transparent)
                items.push_back({I.viewDepth(mr->gameObject()->position()), mr->sortingOrder, 1, mr});
            else
                opaque.push_back(mr);
        }
        for (ParticleEffect* pe : e.registry<ParticleEffect>().snapshot())
            if (pe->isActiveAndEnabled() && pe->particleCount() > 0)
                items.push_back({I.viewDepth(pe->gameObject()->position()), 0, 2, pe});
        for (LineDrawer* ld : e.registry<LineDrawer>().snapshot())
            if (ld->isActiveAndEnabled() && ld->positionCount >= 2) {
                const auto pts = ld->points();
                items.push_back({I.viewDepth((pts.front() + pts.back()) * 0.5f), 0, 3, ld});
            }
        // Back to front, then by draw order; ties keep registration order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.order < b.order;
        });

        for (MeshRenderer* mr : opaque) I.emitMesh(*mr);
        opaqueVerts = I.verts.size();
        for (auto& [sr, body] : shadowed) I.emitShadow(*sr, body);
        for (const Item& it : items) {
            switch (it.kind) {
                case 0: {
                    auto* sr = static_cast<SpriteRenderer*>(it.c);
                    if (auto* ol = sr->gameObject()->getComponent<Outline>(); ol && ol->isActiveAndEnabled()) {
                        // The silhouette drawn around the sprite at the outline's width in sprite pixels.
                        const float w = ol->width / sr->sprite->pixelsPerUnit;
                        for (int k = 0; k < 8; ++k) {
                            const float a = k * 0.785398f;
                            I.emitSprite(
                                *sr, kSilhouette, ol->color,
                                I.camRight * (std::cos(a) * w) + I.camUp * (std::sin(a) * w) - I.camFwd * 0.001f);
                        }
                    }
                    I.emitSprite(*sr, kLitVertex, sr->color, {});
                    ++stats_.sprites;
                    break;
                }
                case 1:
                    I.emitMesh(*static_cast<MeshRenderer*>(it.c));
                    break;
                case 2:
                    I.emitParticles(*static_cast<ParticleEffect*>(it.c));
                    break;
                case 3:
                    I.emitLine(*static_cast<LineDrawer*>(it.c));
                    break;
            }
        }
        worldVerts = I.verts.size();
        if (I.missing.empty()) break;
        I.buildAtlas();
    }

    // UI, overlays and touch controls, in reference pixels.
    I.uiScale = 1;
    float s, ox, oy;
    uiTransform(width, height, s, ox, oy);
    std::vector<Canvas*> canvases = e.registry<Canvas>().snapshot();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled()) I.uiObject(c->gameObject());
    for (const Overlay& ov : overlays) {
        I.uiSolid(ov.x, ov.y, ov.width, ov.height, ov.background);
        I.uiFrame(ov.x, ov.y, ov.width, ov.height, 2, {1, 1, 1, 0.8f});
        Text label;
        label.text = ov.label;
        label.fontSize = std::clamp(ov.height * 0.3f, 14.0f, 40.0f);
        label.alignment = TextAlign::Center;
        label.color = {1, 1, 1, 1};
        I.uiText(label, {ov.x + 8, ov.y, ov.width - 16, ov.height});
    }
    if (touch && touch->visible()) {
        auto toUi = [&](Vec2 p) { return Vec2{(p.x - ox) / s, (p.y - oy) / s}; };
        for (const TouchControls::Placed& pc : touch->placed()) {
            const Vec2 c = toUi(pc.center);
            const float r = pc.radius / s;
            if (pc.control == TouchControls::Control::Stick) {
                I.uiShape(I.round, c.x, c.y, r, {1, 1, 1, 0.12f});
                I.uiShape(I.ring, c.x, c.y, r, {1, 1, 1, 0.35f});
                const Vec2 k = toUi(touch->stickKnob());
                I.uiShape(I.round, k.x, k.y, touch->stickKnobRadius() / s, {1, 1, 1, pc.pressed ? 0.5f : 0.3f});
            } else {
                I.uiShape(I.round, c.x, c.y, r, {1, 1, 1, pc.pressed ? 0.42f : 0.16f});
                I.uiShape(I.ring, c.x, c.y, r, {1, 1, 1, 0.45f});
                I.uiCentered(pc.label, c.x, c.y, std::max(13.0f, r * 0.36f), {1, 1, 1, 0.85f});
            }
        }
    }
    const size_t total = std::min(I.verts.size(), static_cast<size_t>(kMaxQuads) * 4);
    if (total < I.verts.size() && !I.warnedFull) {
        I.warnedFull = true;
        log("too much to draw in one frame: " + std::to_string(I.verts.size() / 4) + " quads, " +
            std::to_string(kMaxQuads) + " drawn");
    }
    stats_.quads = static_cast<int>(total / 4);

    // Draw. The world goes to a target of about 360 rows (a whole fraction of the window), so a
    // software rasteriser fills a quarter of the pixels at 720p and the pixel art stays crisp.
    const int worldScale = worldPixelScale > 0 ? worldPixelScale : std::max(1, height / 360);
    const int ww = std::max(1, width / worldScale), wh = std::max(1, height / worldScale);
    bool lowRes = false;
    if (worldScale > 1) {
        I.ensureWorldTarget(ww, wh);
        lowRes = I.worldFbo != 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, lowRes ? I.worldFbo : 0);
    glViewport(0, 0, lowRes ? ww : width, lowRes ? wh : height);
    glClearColor(0.01f, 0.01f, 0.02f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(I.program);
    glBindVertexArray(I.vao);
    glBindBuffer(GL_ARRAY_BUFFER, I.vbo);
    glBufferData(GL_ARRAY_BUFFER, total * sizeof(Vert), I.verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.atlasTex);
    glBindSampler(0, I.nearestSampler);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, I.atlasTex);
    glBindSampler(1, I.linearSampler);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, I.fontTex);
    glActiveTexture(GL_TEXTURE0);

    // Night closes in at the edges of the screen.
    const float dark = std::clamp(1.0f - luminance(I.ambient) * 2.2f, 0.0f, 0.8f);
    glUniform4f(I.uVignette, 1.0f / (lowRes ? ww : std::max(1, width)), 1.0f / (lowRes ? wh : std::max(1, height)),
                dark, 0);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    auto draw = [&](size_t from, size_t to) {
        to = std::min(to, total);
        if (to <= from) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((to - from) / 4 * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(from / 4 * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    };
    glUniformMatrix4fv(I.uViewProj, 1, GL_FALSE, viewProj.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    draw(0, opaqueVerts);
    glDepthMask(GL_FALSE);
    draw(opaqueVerts, worldVerts);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    if (lowRes) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.worldFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, ww, wh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    Mat4 ui;
    ui.at(0, 0) = 2 * s / width;
    ui.at(0, 3) = 2 * ox / width - 1;
    ui.at(1, 1) = -2 * s / height;
    ui.at(1, 3) = 1 - 2 * oy / height;
    ui.at(2, 2) = 1;
    ui.at(3, 3) = 1;
    glUseProgram(I.uiProgram);
    glUniformMatrix4fv(I.uUiViewProj, 1, GL_FALSE, ui.m);
    draw(worldVerts, total);
}

}  // namespace dusk::desktop
