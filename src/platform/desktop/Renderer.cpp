/*
 * Turns a frame's draw list into OpenGL calls. The builder makes the list from the engine,
 * convert() turns its quads into one vertex array, and draw() sends that array in three
 * consecutive parts: opaque, blended world, UI. Sprites share a single atlas texture, which is
 * repacked when a quad names a sprite it does not hold yet. The world is drawn into a small target
 * and enlarged, while the UI goes straight to the window at full resolution. init() must succeed
 * before anything is drawn, and shutdown() needs the same GL context still current.
 */
#include "platform/desktop/Renderer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/Shaders.h"
#include "platform/desktop/TouchControls.h"
#include "platform/render/PixelArt.h"

namespace dusk::desktop {
namespace {

// Sizes the fixed index buffer made in init(); draw() cuts a frame to this many quads so that no
// index range runs past its end.
constexpr int kMaxQuads = 1 << 16;
constexpr int kMaxAtlasHeight = 8192;

// One corner of a quad as the GPU reads it, 17 floats or 68 bytes. The attribute list in init()
// must follow any change here. rx, ry, rw and rh carry the sprite's rectangle in the atlas, and
// mode is a float so that all attributes share one type.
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

// Copies the on-screen controls into plain marks, so the list builder needs no access to the
// controls themselves. No controls, or hidden ones, give an empty list.
std::vector<TouchMark> touchMarks(const TouchControls* touch) {
    std::vector<TouchMark> marks;
    if (!touch || !touch->visible()) return marks;
    for (const TouchControls::Placed& pc : touch->placed()) {
        TouchMark m;
        m.stick = pc.control == TouchControls::Control::Stick;
        m.label = pc.label ? pc.label : "";
        m.center = pc.center;
        m.radius = pc.radius;
        m.pressed = pc.pressed;
        m.opacity = pc.opacity;
        if (m.stick) {
            m.knob = touch->stickKnob();
            m.knobRadius = touch->stickKnobRadius();
        }
        marks.push_back(std::move(m));
    }
    return marks;
}

}  // namespace

// The GL objects and the CPU-side data that fills them. The names stay 0 until init() creates
// them, and worldProgram doubles as the sign that there is something for shutdown() to free.
struct Renderer::Gpu {
    // The UI's programs by kind of quad: crisp image, soft shape, text.
    enum UiKind { kImage, kSmooth, kFont, kUiKinds };
    GLuint opaqueProgram = 0, worldProgram = 0, vignetteProgram = 0;
    GLuint uiPrograms[kUiKinds] = {};
    GLuint vao = 0, vbo = 0, ibo = 0, gridVao = 0, gridVbo = 0, gridIbo = 0;
    GLsizei gridIndices = 0;
    GLuint atlasTex = 0, fontTex = 0, nearestSampler = 0, linearSampler = 0;
    GLint uOpaqueViewProj = -1, uWorldViewProj = -1, uUiViewProj[kUiKinds] = {-1, -1, -1};
    GLint uVignette = -1;
    // The world is drawn at about the art's own pixel density, then scaled up whole.
    GLuint worldFbo = 0, worldColor = 0, worldDepth = 0;
    int worldW = 0, worldH = 0;

    int atlasW = 2048, atlasH = 0;
    // Keyed by address, and buildAtlas() reads the sprites behind the old keys again, so a sprite
    // in here must stay alive for as long as the atlas may be repacked.
    std::unordered_map<const Sprite*, UvRect> slots;
    std::unordered_set<const Sprite*> rejected;  // too big for the atlas: logged once, never drawn
    // Filled by convert() with sprites it could not place, possibly several times each;
    // buildAtlas() removes the duplicates and empties it.
    std::vector<const Sprite*> missing;
    std::vector<Vert> verts;
    // Entry q belongs to vertices 4q to 4q + 3. draw() uses it to split the UI into runs without
    // reading the vertices back.
    std::vector<uint8_t> modes;  // of each quad in verts
    bool warnedFull = false;

    bool init(const FontAtlas& font, std::string& error);
    void ensureWorldTarget(int w, int h);
    void buildAtlas();
    // The quads as vertices; false when a sprite is not in the atlas yet.
    bool convert(const std::vector<DrawQuad>& quads);
};

bool Renderer::Gpu::init(const FontAtlas& font, std::string& error) {
    opaqueProgram = buildProgram(shaders::kOpaqueVertex, shaders::kOpaqueFragment, error);
    if (!opaqueProgram) return false;
    worldProgram = buildProgram(shaders::kWorldVertex, shaders::kWorldFragment, error);
    if (!worldProgram) return false;
    const char* uiFragments[kUiKinds] = {shaders::kUiImageFragment, shaders::kUiSmoothFragment,
                                         shaders::kUiFontFragment};
    for (int k = 0; k < kUiKinds; ++k) {
        uiPrograms[k] = buildProgram(shaders::kUiVertex, uiFragments[k], error);
        if (!uiPrograms[k]) return false;
        uUiViewProj[k] = glGetUniformLocation(uiPrograms[k], "uViewProj");
        // glUniform1i acts on the program in use, hence this call first. It ignores location -1,
        // so the same three names can be set even where a fragment shader does not use them all.
        glUseProgram(uiPrograms[k]);
        // Samplers by unit: the atlas crisp (0) and smooth (1), the font (2).
        glUniform1i(glGetUniformLocation(uiPrograms[k], "uAtlas"), 0);
        glUniform1i(glGetUniformLocation(uiPrograms[k], "uSmooth"), 1);
        glUniform1i(glGetUniformLocation(uiPrograms[k], "uFont"), 2);
    }
    vignetteProgram = buildProgram(shaders::kVignetteVertex, shaders::kVignetteFragment, error);
    if (!vignetteProgram) return false;
    uOpaqueViewProj = glGetUniformLocation(opaqueProgram, "uViewProj");
    uWorldViewProj = glGetUniformLocation(worldProgram, "uViewProj");
    uVignette = glGetUniformLocation(vignetteProgram, "uVignette");
    for (GLuint p : {opaqueProgram, worldProgram}) {
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uAtlas"), 0);
    }
    // The vignette's grid over the whole target, built once.
    {
        // 33 x 19 points in clip space, from -1 to 1 on both axes, so the grid fits a target of
        // any size without a matrix.
        constexpr int kCols = 32, kRows = 18;
        std::vector<float> pos;
        for (int y = 0; y <= kRows; ++y)
            for (int x = 0; x <= kCols; ++x) {
                pos.push_back(-1 + 2.0f * x / kCols);
                pos.push_back(-1 + 2.0f * y / kRows);
            }
        std::vector<uint32_t> tris;
        for (uint32_t y = 0; y < kRows; ++y)
            for (uint32_t x = 0; x < kCols; ++x) {
                // A row holds kCols + 1 = 33 points, so c is the point one row above a. For x = 0,
                // y = 1 the corners are 33, 34, 66 and 67.
                const uint32_t a = y * (kCols + 1) + x, b = a + 1, c = a + kCols + 1, d = c + 1;
                for (uint32_t i : {a, b, d, a, d, c}) tris.push_back(i);
            }
        gridIndices = static_cast<GLsizei>(tris.size());
        glGenVertexArrays(1, &gridVao);
        glBindVertexArray(gridVao);
        glGenBuffers(1, &gridVbo);
        glBindBuffer(GL_ARRAY_BUFFER, gridVbo);
        glBufferData(GL_ARRAY_BUFFER, pos.size() * sizeof(float), pos.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glGenBuffers(1, &gridIbo);
        // The vertex array object remembers this index buffer, so gridVao must be bound here, and
        // drawing later needs only gridVao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, tris.size() * 4, tris.data(), GL_STATIC_DRAW);
    }

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Vert);
    auto attr = [&](GLuint loc, int n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    // Locations 0 to 5 must match the inputs of the shaders drawn with this vertex array. Each
    // pointer also captures the buffer bound now, vbo.
    attr(0, 3, offsetof(Vert, x));
    attr(1, 2, offsetof(Vert, u));
    attr(2, 4, offsetof(Vert, rx));
    attr(3, 4, offsetof(Vert, r));
    attr(4, 3, offsetof(Vert, lr));
    attr(5, 1, offsetof(Vert, mode));
    // The indices are the same for every frame, so they are built once. Quad 1 becomes 4, 5, 6, 4,
    // 6, 7, which needs its corners listed in order around the edge. The highest index is 262143,
    // too large for 16 bits.
    std::vector<uint32_t> idx(static_cast<size_t>(kMaxQuads) * 6);
    for (uint32_t q = 0; q < kMaxQuads; ++q) {
        const uint32_t b = q * 4;
        const uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::memcpy(&idx[q * 6], tri, sizeof tri);
    }
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);

    // A sampler object overrides the filtering stored in a texture. That lets draw() bind the one
    // atlas to two units, crisp on one and smooth on the other.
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

    glGenTextures(1, &atlasTex);
    buildAtlas();

    glGenTextures(1, &fontTex);
    glBindTexture(GL_TEXTURE_2D, fontTex);
    if (font.loaded()) {
        // The font has one byte per pixel and no padding between rows. The default alignment of 4
        // would skew any font whose width is not a multiple of 4, so it is changed for this upload
        // and then put back.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width, font.height, 0, GL_RED, GL_UNSIGNED_BYTE, font.alpha.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else {
        // Without a font, a single zero texel keeps the texture valid to sample.
        const uint8_t zero = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
    }
    // Unit 2 gets no sampler object, so the font relies on its own filters. The default minifying
    // filter expects mipmaps, which are not uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

// Makes the small world target match the given size, and does nothing when it already does. A
// resize replaces the storage behind the existing names. It leaves the window's framebuffer bound,
// so draw() binds its target afterwards.
void Renderer::Gpu::ensureWorldTarget(int w, int h) {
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
        // Zero is what draw() tests to fall back to drawing the world directly in the window.
        worldFbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Gpu::buildAtlas() {
    // Every registered sprite plus anything met while drawing; packed again whenever a new one appears.
    std::vector<const Sprite*> all = DrawShapes::all();
    for (const std::string& n : Assets::names(AssetKind::Sprite))
        if (const Sprite* s = Assets::find<Sprite>(n)) all.push_back(s);
    // Sprites met only while drawing may not be registered anywhere, so the old slots carry them
    // into the new packing.
    for (auto& [s, _] : slots) all.push_back(s);
    for (const Sprite* s : missing) all.push_back(s);
    // Sorting by address puts duplicates side by side, which unique() needs. A sprite packed twice
    // would waste room.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // Sprites that could not fit even alone leave before packing: the limit is 2044 pixels wide
    // and 8188 high. insert().second is true only the first time, which keeps the log to one line
    // per sprite.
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
    // placed[i] belongs to all[i], so `all` must not be reordered after this. The height doubles
    // from 64 until it covers the used rows: 700 used rows give 1024.
    const int used = packAtlas(sizes, atlasW, 2, placed);
    atlasH = 64;
    while (atlasH < used && atlasH < kMaxAtlasHeight) atlasH *= 2;
    std::vector<uint8_t> px(static_cast<size_t>(atlasW) * atlasH * 4, 0);
    slots.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        const Sprite* s = all[i];
        const AtlasSlot& a = placed[i];
        // The border written below reaches one row past the sprite, so the slot has to end short
        // of the atlas's last rows.
        if (a.w <= 0 || a.y + a.h + 2 > atlasH) {
            // The atlas is full: what does not fit is not drawn (said once).
            if (rejected.insert(s).second) log("sprite \"" + s->name() + "\" cannot be drawn: the atlas is full");
            continue;
        }
        // A sprite with fewer pixels than its size calls for is filled with opaque magenta, which
        // avoids reading past its data.
        const bool hasPixels = s->pixels.size() >= static_cast<size_t>(s->width) * s->height * 4;
        // Copy with a one-pixel border repeated around it, so edges never pick up a neighbour.
        for (int y = -1; y <= a.h; ++y)
            for (int x = -1; x <= a.w; ++x) {
                // The loops run one step beyond the sprite on each side and the clamp repeats the
                // edge: x = -1 reads column 0, x = a.w reads column a.w - 1. Slots therefore need
                // a free pixel all round, and two between neighbours.
                const int sx = std::clamp(x, 0, a.w - 1), sy = std::clamp(y, 0, a.h - 1);
                uint8_t* d = &px[((a.y + y) * atlasW + a.x + x) * 4];
                if (hasPixels)
                    std::memcpy(d, &s->pixels[(sy * s->width + sx) * 4], 4);
                else
                    d[0] = 255, d[1] = 0, d[2] = 255, d[3] = 255;
            }
        // The rectangle leaves the border out. A sprite 32 wide at x = 64 gets u from 0.03125 to
        // 0.046875. Since v depends on atlasH and slots move, a repack makes all vertices
        // converted earlier stale.
        slots[s] = {static_cast<float>(a.x) / atlasW, static_cast<float>(a.y) / atlasH,
                    static_cast<float>(a.x + a.w) / atlasW, static_cast<float>(a.y + a.h) / atlasH};
    }
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasW, atlasH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Only level 0 is uploaded, so the texture is told not to expect more.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// Appends to verts and modes, so the caller clears them first and can convert several lists in a
// row. A quad that cannot be drawn adds to neither, which keeps the two in step.
bool Renderer::Gpu::convert(const std::vector<DrawQuad>& quads) {
    const Sprite* last = nullptr;
    const UvRect* rect = nullptr;
    const UvRect none{0, 0, 0, 0};
    for (const DrawQuad& q : quads) {
        // Neighbouring quads often share a sprite, and this saves the lookup for them. Testing
        // rect as well covers a first quad without a sprite, which equals the initial `last`, and
        // a repeat of a sprite that was just skipped.
        if (q.sprite != last || !rect) {
            last = q.sprite;
            rect = nullptr;
            if (!q.sprite) {
                rect = &none;
            } else if (auto it = slots.find(q.sprite); it != slots.end()) {
                rect = &it->second;
            } else {
                // Rejected sprites are dropped without being recorded; otherwise each frame would
                // repack the atlas for them in vain.
                if (!rejected.count(q.sprite)) missing.push_back(q.sprite);
                continue;
            }
        }
        const UvRect& r = *rect;
        const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
        // Text reads the font atlas as given; tiled quads repeat inside the sprite's rectangle.
        const bool direct = !q.sprite || (q.mode & kDrawTiled);
        for (const DrawVertex& v : q.v) {
            // In a rectangle from 0.03125 to 0.046875, a quad's u of 0.5 becomes 0.0390625. A
            // direct quad keeps its own coordinate, and the rectangle travels beside it in the
            // vertex.
            const float u = direct ? v.uv.x : r.u0 + v.uv.x * du;
            const float t = direct ? v.uv.y : r.v0 + v.uv.y * dv;
            verts.push_back({v.position.x, v.position.y, v.position.z, u, t, r.u0, r.v0, du, dv, q.color.r, q.color.g,
                             q.color.b, q.color.a, v.light.x, v.light.y, v.light.z, static_cast<float>(q.mode)});
        }
        modes.push_back(q.mode);
    }
    return missing.empty();
}

// ------------------------------------------------------------------ Renderer

Renderer::Renderer() : gpu_(std::make_unique<Gpu>()) {}
// Defined here because destroying gpu_ needs the full Gpu type. It makes no GL calls: the objects
// are freed by shutdown().
Renderer::~Renderer() = default;

bool Renderer::init(std::string& error) {
    std::string fontError;
    // A missing font is logged and does not stop start-up; Gpu::init() then uses its one-texel
    // texture.
    if (!builder_.loadFont(FontAtlas::defaultFontPath().string(), fontError)) log("text will not show: " + fontError);
    return gpu_->init(builder_.font(), error);
}

void Renderer::shutdown() {
    Gpu& G = *gpu_;
    // Returns early when init() did not get as far as the world program, or when shutdown() has
    // already run.
    if (!G.worldProgram) return;
    for (GLuint p : {G.opaqueProgram, G.worldProgram, G.vignetteProgram}) glDeleteProgram(p);
    for (GLuint p : G.uiPrograms) glDeleteProgram(p);
    for (GLuint b : {G.vbo, G.ibo, G.gridVbo, G.gridIbo}) glDeleteBuffers(1, &b);
    glDeleteVertexArrays(1, &G.vao);
    glDeleteVertexArrays(1, &G.gridVao);
    glDeleteTextures(1, &G.atlasTex);
    glDeleteTextures(1, &G.fontTex);
    glDeleteSamplers(1, &G.nearestSampler);
    glDeleteSamplers(1, &G.linearSampler);
    if (G.worldFbo) {
        glDeleteFramebuffers(1, &G.worldFbo);
        glDeleteTextures(1, &G.worldColor);
        glDeleteRenderbuffers(1, &G.worldDepth);
    }
    G.worldProgram = 0;
}

void Renderer::clearOnly(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.02f, 0.02f, 0.04f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Reads the framebuffer bound at the time, which after draw() is the window's. GL returns the
// bottom row first.
std::vector<uint8_t> Renderer::readPixels(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void Renderer::render(Engine& e, int width, int height, const TouchControls* touch) {
    builder_.build(e, width, height, touchMarks(touch), list_);
    draw(list_, width, height);
}

void Renderer::draw(const DrawList& list, int width, int height) {
    Gpu& G = *gpu_;
    stats_ = {};
    stats_.lights = static_cast<int>(list.lights.size());
    stats_.sprites = list.sprites;

    // Vertices of the three parts; a sprite met for the first time repacks the atlas once.
    size_t opaqueEnd = 0, worldEnd = 0;
    // Usually the first pass is enough. If it met a new sprite, the atlas is rebuilt and all three
    // lists are converted again from empty, because the old texture coordinates no longer hold.
    // After that each sprite has a slot or is rejected, so the second pass finds nothing missing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        G.verts.clear();
        G.modes.clear();
        G.convert(list.opaque);
        opaqueEnd = G.verts.size();
        G.convert(list.world);
        worldEnd = G.verts.size();
        G.convert(list.ui);
        if (G.missing.empty()) break;
        G.buildAtlas();
    }
    G.missing.clear();
    // The UI comes last in the array, so it is the first to lose quads when a frame exceeds the
    // limit.
    const size_t total = std::min(G.verts.size(), static_cast<size_t>(kMaxQuads) * 4);
    if (total < G.verts.size() && !G.warnedFull) {
        G.warnedFull = true;
        log("too much to draw in one frame: " + std::to_string(G.verts.size() / 4) + " quads, " +
            std::to_string(kMaxQuads) + " drawn");
    }
    stats_.quads = static_cast<int>(total / 4);

    // The world goes to a target of about 360 rows (a whole fraction of the window), so a
    // software rasteriser fills a quarter of the pixels at 720p and the pixel art stays crisp.
    const int worldScale = worldPixelScale > 0 ? worldPixelScale : std::max(1, height / 360);
    // A 1280 x 720 window has scale 2 and a 640 x 360 target; 1920 x 1080 has scale 3 and the same
    // target. Below 720 rows the scale is 1. The lower bound of 1 avoids an empty target.
    const int ww = std::max(1, width / worldScale), wh = std::max(1, height / worldScale);
    G.ensureWorldTarget(ww, wh);
    const bool offscreen = G.worldFbo != 0;
    const int vw = offscreen ? ww : width, vh = offscreen ? wh : height;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? G.worldFbo : 0);
    glViewport(0, 0, vw, vh);
    glClearColor(0.01f, 0.01f, 0.02f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(G.vao);
    glBindBuffer(GL_ARRAY_BUFFER, G.vbo);
    glBufferData(GL_ARRAY_BUFFER, total * sizeof(Vert), G.verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, G.atlasTex);
    glBindSampler(0, G.nearestSampler);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, G.atlasTex);
    glBindSampler(1, G.linearSampler);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, G.fontTex);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    // Takes a range of vertices and finds its indices, six for every four vertices: 8 to 20 draws
    // 18 indices starting at index 12, byte 48. Clamping to total drops whatever was not uploaded.
    auto drawRange = [&](size_t from, size_t to) {
        to = std::min(to, total);
        if (to <= from) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((to - from) / 4 * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(from / 4 * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    };

    // Opaque ground and walls: depth written, nothing blended.
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later quad wins, so the list's order decides between coplanar surfaces.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(G.opaqueProgram);
    glUniformMatrix4fv(G.uOpaqueViewProj, 1, GL_FALSE, list.view.viewProj);
    drawRange(0, opaqueEnd);
    // Everything else, blended over it in the list's order.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colours are expected already multiplied by their alpha: the source is added whole and the
    // background is scaled by 1 - alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(G.worldProgram);
    glUniformMatrix4fv(G.uWorldViewProj, 1, GL_FALSE, list.view.viewProj);
    // The depth test is still on, so walls hide what lies behind them, but blended quads write no
    // depth and cannot hide each other.
    drawRange(opaqueEnd, worldEnd);
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the depth mask too, so leaving it off would keep the next frame from clearing
    // its depth.
    glDepthMask(GL_TRUE);
    // Night closes in at the edges: one multiply over the finished world.
    if (list.vignette > 0) {
        // The result is the existing colour times the shader's output, so white changes nothing
        // and black blacks out.
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        glUseProgram(G.vignetteProgram);
        glUniform1f(G.uVignette, list.vignette);
        glBindVertexArray(G.gridVao);
        glDrawElements(GL_TRIANGLES, G.gridIndices, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        glBindVertexArray(G.vao);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Scaled up whole onto the window.
    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, G.worldFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        // Cleared first although the blit covers it all: the rasteriser then never loads the old frame.
        glClear(GL_COLOR_BUFFER_BIT);
        // Nearest filtering turns each world pixel into a solid block. This has to come before the
        // UI, which it would otherwise overwrite.
        glBlitFramebuffer(0, 0, ww, wh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    // The UI in reference pixels, y down: runs of one kind of quad, each with its own program.
    float ui[16] = {};
    // A column-major matrix from reference pixels to clip space. With scale 2, no offset and a
    // 1280 x 720 window, x = 0 maps to -1 and x = 640 to 1, while y = 0 maps to 1 and y = 360 to
    // -1.
    ui[0] = 2 * list.uiScale / width;
    ui[12] = 2 * list.uiOffsetX / width - 1;
    ui[5] = -2 * list.uiScale / height;
    ui[13] = 1 - 2 * list.uiOffsetY / height;
    ui[10] = 1;
    ui[15] = 1;
    auto kindOf = [](uint8_t mode) {
        // The font test comes first, so a text quad uses the font program even if its smooth bit
        // is set.
        if ((mode & 7) == kDrawFont) return Gpu::kFont;
        return (mode & kDrawSmooth) ? Gpu::kSmooth : Gpu::kImage;
    };
    // Matches no kind, so the first run sets its program and matrix.
    int current = -1;
    for (size_t q = worldEnd / 4; q < total / 4;) {
        const int kind = kindOf(G.modes[q]);
        // Only neighbours are joined, because the UI is blended in order: image, image, text,
        // image makes three draws, not two.
        size_t end = q + 1;
        while (end < total / 4 && kindOf(G.modes[end]) == kind) ++end;
        if (kind != current) {
            glUseProgram(G.uiPrograms[kind]);
            glUniformMatrix4fv(G.uUiViewProj[kind], 1, GL_FALSE, ui);
            current = kind;
        }
        drawRange(q * 4, end * 4);
        q = end;
    }
}

}  // namespace dusk::desktop
