#pragma once
// The frame's draw list: everything a backend draws, decided here and nowhere
// else. The world as quads (culled to the view; opaque ground first,
// then the blob shadows of the sprites that cast one, then everything else
// back to front by depth and sorting order, outlines just under their sprite),
// lit per corner by the ambient colour and the point lights; then the UI as
// quads in reference pixels (canvases by sorting order, ad placeholders, the
// touch controls). Texture coordinates are relative to each quad's sprite, so
// a backend only maps them into its own atlas. Headless tests read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/draw/Font.h"
#include "platform/render/Sprite.h"

namespace dusk {

class SpriteRenderer;
class MeshRenderer;
class ParticleEffect;
class LineDrawer;
class GameObject;
class Text;
class Image;
struct UIRect;

// How a quad's fragments are made (low three bits), and flags.
enum DrawMode : uint8_t {
    kDrawLit = 0,         // texture times colour times the corner light
    kDrawSilhouette = 2,  // the texture's shape in the quad's colour (outlines)
    kDrawAdditive = 3,    // adds light (particles)
    kDrawFont = 4,        // alpha from the font atlas
    kDrawUnlit = 5,       // texture times colour (UI, shadows)
    kDrawTiled = 8,       // uv counts repeats of the whole sprite
    kDrawSmooth = 16,     // linear filtering (soft UI shapes) instead of crisp pixels
};

struct DrawVertex {
    Vec3 position;  // world units, or reference UI pixels (y down)
    Vec2 uv;        // 0..1 across the sprite, top-left origin; repeats when tiled; font atlas for text
    Vec3 light{1, 1, 1};
};

struct DrawQuad {
    DrawVertex v[4];  // bottom-left, bottom-right, top-right, top-left
    Color color = Color::white();
    const Sprite* sprite = nullptr;  // null for text (the font atlas)
    uint8_t mode = kDrawUnlit;
};

// What the world part of the list holds, in draw order, with what made it.
struct DrawItem {
    enum class Kind : uint8_t { Ground, Mesh, Shadow, Outline, Sprite, Particles, Line };
    Kind kind;
    const Component* source;
    float depth;  // along the view
    int order;    // sorting order
};

struct DrawLight {
    Vec3 position;
    float range;
    Vec3 color;  // times intensity
};

struct DrawView {
    Vec3 position{0, 10, -10};
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    Vec3 spriteRight{1, 0, 0}, spriteUp{0, 1, 0};  // the unshaken axes: sprites do not wobble with a shake's roll
    float viewProj[16] = {};                       // column-major
    float tanX = 0.9f, tanY = 0.5f;                // half the field of view, as slopes
    int width = 1280, height = 720;

    float depthOf(Vec3 p) const { return (p - position).dot(forward); }
    // A sphere at least partly inside the view (a little margin for the shake).
    bool sees(Vec3 center, float radius) const;
};

// Half the view's height as a slope, for a camera's vertical field of view (degrees) on a window of
// this size. On a screen taller than wide the vertical field widens so the view is as wide as at 16:9,
// as far as its top edge stays kHorizonMargin below the horizon.
// lookDown: how far the view looks below the horizon, in degrees (90 = straight down).
float viewHalfSlopeY(float fieldOfView, int width, int height, float lookDown = 90.0f);
// How far below the horizon an upright screen's top edge stays, in degrees.
inline constexpr float kHorizonMargin = 5.0f;

// An ad placeholder or full-screen stand-in, in reference UI pixels.
struct DrawOverlay {
    float x, y, width, height;
    Color background;
    std::string label;
};

// One on-screen touch control as the device layer lays it out, in window pixels.
struct TouchMark {
    bool stick = false;
    std::string label;
    Vec2 center;
    float radius = 0;
    bool pressed = false;
    Vec2 knob;  // the stick's knob
    float knobRadius = 0;
    float opacity = 1;  // the player's fade
};

struct DrawList {
    DrawView view;
    Color ambient;
    float vignette = 0;  // how much the night closes in at the screen's edges, 0..0.8
    std::vector<DrawLight> lights;
    std::vector<DrawItem> items;
    std::vector<DrawQuad> opaque;  // no blending: ground and walls
    std::vector<DrawQuad> world;   // blended, in order
    std::vector<DrawQuad> ui;      // reference 1280x720 pixels, in order
    // Reference UI pixels to window pixels: window = ui * scale + offset.
    float uiScale = 1, uiOffsetX = 0, uiOffsetY = 0;
    int sprites = 0;  // sprites drawn (outlines not counted)

    void clear();
    size_t count(DrawItem::Kind k) const;
};

// The sprites the list uses besides the scene's: a white square and soft shapes.
struct DrawShapes {
    static const Sprite* white();
    static const Sprite* round();
    static const Sprite* ring();
    static const Sprite* shadow();
    static const Sprite* particle();
    static std::vector<const Sprite*> all();
};

class DrawListBuilder {
public:
    DrawListBuilder();
    // The UI's text: the system font unless one is given; without a font no text is drawn.
    bool loadFont(const std::string& ttf, std::string& error);
    const FontAtlas& font() const { return font_; }

    // The whole frame for a window of this size.
    void build(Engine& e, int width, int height, const std::vector<TouchMark>& touch, DrawList& out);
    // The parts, for tests and tools.
    void buildWorld(Engine& e, int width, int height, DrawList& out);
    void buildUi(Engine& e, int width, int height, const std::vector<TouchMark>& touch, DrawList& out);

    // How the 1280x720 UI reference maps to a window: scale and offset.
    static void uiTransform(int width, int height, float& scale, float& offsetX, float& offsetY);
    // The ad SDK's placeholders on screen, placed in reference pixels.
    static std::vector<DrawOverlay> adOverlays();

private:
    FontAtlas font_;
    bool fontTried_ = false;
    DrawList* out_ = nullptr;
    // World.
    void setupView(Engine& e, int width, int height);
    void gatherLights(Engine& e);
    Vec3 lightAt(Vec3 p, const std::vector<const DrawLight*>* near = nullptr) const;
    void lightsNear(Vec3 center, float radius, std::vector<const DrawLight*>& out) const;
    void emitSprite(const SpriteRenderer& sr, uint8_t mode, Color tint, Vec3 offset, std::vector<DrawQuad>& to);
    void emitShadow(const SpriteRenderer& sr);
    void emitMesh(const MeshRenderer& mr, std::vector<DrawQuad>& to);
    void emitParticles(const ParticleEffect& pe);
    void emitLine(const LineDrawer& ld);
    std::vector<const DrawLight*> nearScratch_;
    std::vector<Vec3> litScratch_;
    // Flat opaque floors seen from above, as rectangles on the ground: a cell of a lower floor wholly
    // inside a higher one is hidden and left out.
    struct Floor {
        float x0, z0, x1, z1, y;
    };
    std::vector<Floor> floors_;
    std::vector<const Floor*> coverScratch_;
    static bool floorOf(const MeshRenderer& mr, Floor& out);
    // UI.
    void uiQuad(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, const Sprite* s, Color c, uint8_t mode);
    void uiSolid(float x, float y, float w, float h, Color c);
    void uiFrame(float x, float y, float w, float h, float t, Color c);
    void uiShape(const Sprite* s, float cx, float cy, float radius, Color c);
    void uiString(std::string_view s, float x, float baseline, float size, Color c);
    void uiCentered(std::string_view s, float cx, float cy, float size, Color c);
    // A glyph `size` tall; the wide keys (Space, Shift) are wider, so their labels read.
    void uiGlyph(int n, float x, float top, float size, Color c);
    static float glyphWidth(int n, float size) { return n == 6 || n == 7 ? size * 1.9f : size; }
    // A glyph's height beside text of `size`: the line's, but never under 20 UI pixels (a key
    // cap's letter reads at 720p from there).
    float glyphSize(float size) const { return std::max(20.0f, font_.lineHeight(size) * 0.95f); }
    void uiText(const Text& t, const UIRect& r);
    void uiImage(const Image& img, const UIRect& r, Color tint);
    void uiObject(GameObject* o);
};

}  // namespace dusk
