// The world half of the draw list: the view, the lights, what is seen, in
// which order, and the quads of sprites, shadows, outlines, meshes, particles
// and lines.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/draw/DrawList.h"
#include "platform/render/Render.h"

namespace dusk {
namespace {

// Limits the work in lightAt, which for sprites, particles and lines goes through the whole light
// list at each point.
constexpr int kMaxLights = 16;
// Lit faces are cut into cells about this wide where a light reaches, lit at their corners:
// smooth pools of light for a few vertices, where per-pixel light would cost a software rasteriser dearly.
constexpr float kLightCell = 0.5f;
// 48 cells of 0.5 cover 24 units; a longer lit stretch keeps the count and gets wider cells.
constexpr int kMaxCellsPerSide = 48;

// Bakes a white sprite whose alpha depends only on the distance r from the centre: 0 in the
// middle, 1 at the middle of an edge and about 1.41 in the corners. Results are clamped, so
// alphaAt may return values outside 0..1. White pixels leave the colour to the quad.
std::unique_ptr<Sprite> softSprite(const char* name, int size, float (*alphaAt)(float r)) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float a = std::clamp(alphaAt(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            px[(y * size + x) * 4 + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
        }
    return std::make_unique<Sprite>(name, size, size, std::move(px), Vec2{0.5f, 0.5f}, 16.0f);
}

struct Shapes {
    std::unique_ptr<Sprite> white, round, ring, shadow, particle;
    Shapes() {
        white = std::make_unique<Sprite>("_white", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), Vec2{0.5f, 0.5f}, 16.0f);
        // Half of 64 pixels is 32, so the alpha drops from 1 to 0 across the outermost pixel,
        // which gives a smooth edge.
        round = softSprite("_round", 64, [](float r) { return (1 - r) * 32; });
        // The smaller of an outer and an inner ramp, so both edges are one pixel soft and the band
        // runs from 0.86 to 1 of the radius.
        ring = softSprite("_ring", 64, [](float r) { return std::min((1 - r) * 32, (r - 0.86f) * 32); });
        // Held at full alpha while 1.2 * (1 - r * r) is at least 1, up to about r = 0.41, then
        // fades to nothing at the edge.
        shadow = softSprite("_shadow", 64, [](float r) { return (1 - r * r) * 1.2f; });
        // The max is needed because r goes past 1 in the corners, and pow of a negative number
        // with a fractional exponent is not a number.
        particle = softSprite("_particle", 16, [](float r) { return std::pow(std::max(0.0f, 1 - r), 1.5f); });
    }
};
// Built on first use and kept until the program ends, so quads can hold plain pointers to these
// sprites.
const Shapes& shapes() {
    static const Shapes s;
    return s;
}

// Expects four corners in the order bottom-left, bottom-right, top-right, top-left, with texture v
// = 1 at the bottom. Corner light starts at 1; emitParticles overwrites it for lit particles.
DrawQuad flatQuad(const Vec3 p[4], const Sprite* s, Color c, uint8_t mode, bool flip = false) {
    DrawQuad q;
    const Vec2 t[4] = {
        {flip ? 1.0f : 0.0f, 1}, {flip ? 0.0f : 1.0f, 1}, {flip ? 0.0f : 1.0f, 0}, {flip ? 1.0f : 0.0f, 0}};
    for (int i = 0; i < 4; ++i) q.v[i] = {p[i], t[i], {1, 1, 1}};
    q.color = c;
    q.sprite = s;
    q.mode = mode;
    return q;
}

}  // namespace

const Sprite* DrawShapes::white() { return shapes().white.get(); }
const Sprite* DrawShapes::round() { return shapes().round.get(); }
const Sprite* DrawShapes::ring() { return shapes().ring.get(); }
const Sprite* DrawShapes::shadow() { return shapes().shadow.get(); }
const Sprite* DrawShapes::particle() { return shapes().particle.get(); }
std::vector<const Sprite*> DrawShapes::all() { return {white(), round(), ring(), shadow(), particle()}; }

// Returns the tangent of half the vertical view angle, which is also the half height of the view
// at distance 1. A field of 60 degrees on a wide screen gives tan(30) = 0.577; at 720x1280 the
// widened value is 0.577 * 16/9 * 16/9, about 1.82, before the horizon cap.
float viewHalfSlopeY(float fieldOfView, int width, int height, float lookDown) {
    const float slope = std::tan(std::clamp(fieldOfView, 1.0f, 170.0f) * kDegToRad * 0.5f);
    // Besides wide and square screens this catches empty sizes, so the division by width below
    // never sees zero.
    if (width <= 0 || height <= width) return slope;
    // Held upright, the view keeps the width a 16:9 screen shows, so the player sees as far to each side...
    const float wide = slope * (16.0f / 9.0f) * static_cast<float>(height) / static_cast<float>(width);
    // ...but its top edge stays below the horizon, so the world's end never shows; never narrower than before.
    const float topMost = (lookDown - kHorizonMargin) * kDegToRad;
    // A camera looking level or upwards leaves no room below the horizon; the cap becomes 0 and
    // the final max falls back to the plain slope.
    const float capped = topMost <= 0 ? 0.0f : std::tan(topMost);
    return std::max(slope, std::min(wide, capped));
}

// Tests a sphere against the view, using the half width and half height at the sphere's depth plus
// 5 percent. With tanX = 1 and a depth of 10 the half width is 10.5, so a sphere of radius 1
// passes up to 11.5 to the side.
bool DrawView::sees(Vec3 center, float radius) const {
    const Vec3 d = center - position;
    const float z = d.dot(forward);
    if (z + radius < 0.1f) return false;
    // A large sphere can reach into the view with its centre behind the camera; the lower bound
    // keeps the half width positive for it.
    const float zz = std::max(z, 0.1f) * 1.05f;
    return std::fabs(d.dot(right)) - radius <= zz * tanX && std::fabs(d.dot(up)) - radius <= zz * tanY;
}

// Clearing vectors keeps their storage, so a list reused for each frame stops allocating once it
// has grown. The view, the ambient colour and the UI scale are not reset here; building overwrites
// them.
void DrawList::clear() {
    lights.clear();
    items.clear();
    opaque.clear();
    world.clear();
    ui.clear();
    sprites = 0;
    vignette = 0;
}

// Counts pieces, not quads: one Outline item stands for eight silhouette quads.
size_t DrawList::count(DrawItem::Kind k) const {
    return static_cast<size_t>(
        std::count_if(items.begin(), items.end(), [&](const DrawItem& i) { return i.kind == k; }));
}

DrawListBuilder::DrawListBuilder() = default;

// Both halves write through out_, which stays set to this list afterwards, so the list has to
// outlive any later use of the builder's emitting methods.
void DrawListBuilder::build(Engine& e, int width, int height, const std::vector<TouchMark>& touch, DrawList& out) {
    out.clear();
    buildWorld(e, width, height, out);
    buildUi(e, width, height, touch, out);
}

// Takes the first active camera in registry order; without one the view sits at (0, 10, -10) and
// looks 45 degrees down. It has to run before lights and objects are gathered, since both are
// culled with view.sees.
void DrawListBuilder::setupView(Engine& e, int width, int height) {
    DrawView& v = out_->view;
    Vec3 rot{45, 0, 0};
    float fov = 60;
    v.position = {0, 10, -10};
    for (FollowCamera* cam : e.registry<FollowCamera>().snapshot()) {
        if (!cam->isActiveAndEnabled()) continue;
        v.position = cam->viewPosition();
        rot = cam->viewRotation();
        fov = cam->fieldOfView;
        break;
    }
    v.width = width;
    v.height = height;
    const Mat3 r = Mat3::rotationEuler(rot);
    // The same rotation without roll: sprites stay upright when the camera tilts sideways, while
    // the view itself and the particles follow the tilt.
    const Mat3 steady = Mat3::rotationEuler({rot.x, rot.y, 0});
    v.spriteRight = steady * Vec3{1, 0, 0};
    v.spriteUp = steady * Vec3{0, 1, 0};
    v.right = r * Vec3{1, 0, 0};
    v.up = r * Vec3{0, 1, 0};
    v.forward = r * Vec3{0, 0, 1};
    const float n = 0.1f, f = 300.0f;
    const float aspect = static_cast<float>(width) / std::max(1, height);
    // Degrees below the horizon, positive when looking down: a forward.y of -0.707 gives 45. The
    // clamp keeps rounding from pushing asin out of its domain.
    const float lookDown = std::asin(std::clamp(-v.forward.y, -1.0f, 1.0f)) / kDegToRad;
    v.tanY = viewHalfSlopeY(fov, width, height, lookDown);
    v.tanX = v.tanY * aspect;
    const float t = 1.0f / v.tanY;
    // Together with w = depth, A and B map the near distance 0.1 to -1 and the far distance 300 to
    // 1.
    const float A = (f + n) / (f - n), B = -2 * f * n / (f - n);
    // The matrix is stored column by column, so an element's index is col * 4 + row.
    auto at = [&](int row, int col) -> float& { return v.viewProj[col * 4 + row]; };
    // Fills one row with a view axis times k and puts the camera's position into the last column,
    // so the row yields the point's offset from the camera along that axis.
    auto row = [&](int i, Vec3 axis, float k) {
        at(i, 0) = axis.x * k;
        at(i, 1) = axis.y * k;
        at(i, 2) = axis.z * k;
        at(i, 3) = -axis.dot(v.position) * k;
    };
    row(0, v.right, t / aspect);
    row(1, v.up, t);
    row(2, v.forward, A);
    // Added after the row is written, because row sets this element and would overwrite it.
    at(2, 3) += B;
    row(3, v.forward, 1);
}

// Needs the finished view, for culling and for the focus point. The list built here is what
// lightAt and lightsNear read for the rest of the frame.
void DrawListBuilder::gatherLights(Engine& e) {
    std::vector<DrawLight>& lights = out_->lights;
    lights.clear();
    out_->ambient = RenderSettings::ambientLight();
    for (Light* l : e.registry<Light>().snapshot()) {
        // A range of zero must not get into the list, because lightAt divides by it.
        if (!l->isActiveAndEnabled() || l->range <= 0 || l->intensity <= 0) continue;
        // A light whose reach the view does not see lights nothing on screen; left out, it also cuts no
        // cells into the big floors it touches far off screen.
        if (!out_->view.sees(l->gameObject()->position(), l->range)) continue;
        lights.push_back(
            {l->gameObject()->position(), l->range, Vec3{l->color.r, l->color.g, l->color.b} * l->intensity});
    }
    // The lights nearest to what the camera looks at matter most.
    const Vec3 focus = out_->view.position + out_->view.forward * 12.0f;
    // Ranks lights by the distance from the focus to the edge of their reach, not to their centre:
    // one 20 away with range 15 counts as 5 and beats one 8 away with range 2, which counts as 6.
    // Only the first 16 need sorting, as the rest are cut off.
    if (lights.size() > kMaxLights) {
        std::partial_sort(
            lights.begin(), lights.begin() + kMaxLights, lights.end(), [&](const DrawLight& a, const DrawLight& b) {
                return Vec3::distance(a.position, focus) - a.range < Vec3::distance(b.position, focus) - b.range;
            });
        lights.resize(kMaxLights);
    }
    const Color a = out_->ambient;
    // The darker the ambient light, the stronger the vignette: a grey of 0.2 gives 1 - 0.44 =
    // 0.56, black is held at 0.8, and a grey above about 0.45 gives none.
    out_->vignette = std::clamp(1.0f - (0.3f * a.r + 0.59f * a.g + 0.11f * a.b) * 2.2f, 0.0f, 0.8f);
}

// Ambient light plus each light that reaches p. A caller that passes near must have collected
// every light reaching the point, as lightsNear does for a whole face; without it the full list is
// searched.
Vec3 DrawListBuilder::lightAt(Vec3 p, const std::vector<const DrawLight*>* near) const {
    const Color a = out_->ambient;
    Vec3 l{a.r, a.g, a.b};
    auto add = [&](const DrawLight& L) {
        const float d2 = (L.position - p).sqrLength();
        if (d2 >= L.range * L.range) return;
        const float x = 1 - std::sqrt(d2) / L.range;
        // A smooth curve that is 1 at the light, 0.5 at half its range and 0 at the edge, flat at
        // both ends, so no rim shows where the light stops.
        l += L.color * (x * x * (3 - 2 * x));
    };
    if (near) {
        for (const DrawLight* L : *near) add(*L);
    } else {
        for (const DrawLight& L : out_->lights) add(L);
    }
    // Values above 1 are allowed, so strong light can brighten a texture, but overlapping lights
    // stop at 1.6.
    return {std::min(l.x, 1.6f), std::min(l.y, 1.6f), std::min(l.z, 1.6f)};
}

// Keeps the lights whose reach overlaps the sphere. The pointers lead into out_->lights and hold
// only until that list changes.
void DrawListBuilder::lightsNear(Vec3 center, float radius, std::vector<const DrawLight*>& out) const {
    out.clear();
    for (const DrawLight& L : out_->lights)
        if ((L.position - center).sqrLength() < (L.range + radius) * (L.range + radius)) out.push_back(&L);
}

// Gathers what the view sees, sorts it and then emits quads. Opaque meshes go to out.opaque;
// shadows and then everything in sorted go to out.world. out.items records the pieces in the same
// order.
void DrawListBuilder::buildWorld(Engine& e, int width, int height, DrawList& out) {
    out_ = &out;
    out.items.clear();
    out.opaque.clear();
    out.world.clear();
    out.sprites = 0;
    setupView(e, width, height);
    gatherLights(e);
    const DrawView& view = out.view;
    using Kind = DrawItem::Kind;

    std::vector<DrawItem> sorted, ground, shadows;
    for (SpriteRenderer* sr : e.registry<SpriteRenderer>().snapshot()) {
        if (!sr->isActiveAndEnabled() || !sr->sprite) continue;
        const Vec3 p = sr->gameObject()->position();
        const Vec2 ws = sr->sprite->worldSize();
        const Vec3 sc = sr->gameObject()->lossyScale();
        // The absolute values matter because a negative scale mirrors a sprite and would otherwise
        // shrink or negate the radius.
        if (!view.sees(p, (std::fabs(ws.x * sc.x) + std::fabs(ws.y * sc.y)) * 0.75f)) continue;
        const float d = view.depthOf(p);
        sorted.push_back({Kind::Sprite, sr, d, sr->sortingOrder});
        // Shadows are never sorted; they are all emitted before the sorted pieces, so no shadow
        // follows a sprite in the world list.
        if (sr->castShadow) shadows.push_back({Kind::Shadow, sr, d, sr->sortingOrder});
    }
    for (MeshRenderer* mr : e.registry<MeshRenderer>().snapshot()) {
        if (!mr->isActiveAndEnabled()) continue;
        const Vec3 ms = mr->size.scaled(mr->gameObject()->lossyScale());
        const Vec3 p = mr->gameObject()->position();
        // Half the box's diagonal bounds it however it is turned; the small extra keeps the radius
        // above zero for an empty size.
        if (!view.sees(p, ms.length() * 0.5f + 0.01f)) continue;
        // Either the flag or an alpha below 1 sends a mesh to the back-to-front list. A mesh
        // without a material counts as opaque.
        const bool transparent = mr->material && (mr->material->transparent || mr->material->color.a < 1);
        (transparent ? sorted : ground)
            .push_back({transparent ? Kind::Mesh : Kind::Ground, mr, view.depthOf(p), mr->sortingOrder});
    }
    for (ParticleEffect* pe : e.registry<ParticleEffect>().snapshot())
        if (pe->isActiveAndEnabled() && pe->particleCount() > 0)
            sorted.push_back({Kind::Particles, pe, view.depthOf(pe->gameObject()->position()), 0});
    for (LineDrawer* ld : e.registry<LineDrawer>().snapshot())
        if (ld->isActiveAndEnabled() && ld->positionCount >= 2) {
            const auto pts = ld->points();
            // A line takes one place in the order, at the midpoint between its first and last
            // points, however long or bent it is.
            sorted.push_back({Kind::Line, ld, view.depthOf((pts.front() + pts.back()) * 0.5f), 0});
        }
    // Back to front, then by draw order; ties keep registration order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DrawItem& a, const DrawItem& b) {
        // The draw order decides only between pieces of exactly equal depth; a high sortingOrder
        // does not bring a far piece in front of a nearer one.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Opaque pieces from the highest down, so a floor under the tiles fails the depth test instead of being
    // shaded and then covered; pieces at one height keep the scene's order, which decides coplanar overlaps.
    std::stable_sort(ground.begin(), ground.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.source->gameObject()->position().y > b.source->gameObject()->position().y;
    });

    // Must be complete before the first emitMesh, which looks up covering floors here and keeps
    // pointers to the entries while it works. Floors at or above the camera are left out, since
    // they cannot cover anything seen from above.
    floors_.clear();
    for (const DrawItem& it : ground)
        if (Floor f; floorOf(*static_cast<const MeshRenderer*>(it.source), f) && f.y < view.position.y)
            floors_.push_back(f);
    for (const DrawItem& it : ground) {
        out.items.push_back(it);
        emitMesh(*static_cast<const MeshRenderer*>(it.source), out.opaque);
    }
    for (const DrawItem& it : shadows) {
        out.items.push_back(it);
        emitShadow(*static_cast<const SpriteRenderer*>(it.source));
    }
    for (const DrawItem& it : sorted) {
        switch (it.kind) {
            case Kind::Sprite: {
                const auto& sr = *static_cast<const SpriteRenderer*>(it.source);
                if (auto* ol = sr.gameObject()->getComponent<Outline>(); ol && ol->isActiveAndEnabled()) {
                    // The silhouette drawn around the sprite at the outline's width in sprite pixels.
                    out.items.push_back({Kind::Outline, ol, it.depth, it.order});
                    // Turns sprite pixels into world units: a width of 2 at 16 pixels per unit is
                    // 0.125.
                    const float w = ol->width / sr.sprite->pixelsPerUnit;
                    // Eight copies, 45 degrees apart, are added before the sprite itself, so it
                    // follows them in the list and only their rim is meant to show.
                    for (int k = 0; k < 8; ++k) {
                        const float a = k * 0.785398f;
                        emitSprite(sr, kDrawSilhouette, ol->color,
                                   view.right * (std::cos(a) * w) + view.up * (std::sin(a) * w) - view.forward * 0.001f,
                                   out.world);
                    }
                }
                out.items.push_back(it);
                emitSprite(sr, kDrawLit, sr.color, {}, out.world);
                ++out.sprites;
                break;
            }
            case Kind::Mesh:
                out.items.push_back(it);
                emitMesh(*static_cast<const MeshRenderer*>(it.source), out.world);
                break;
            case Kind::Particles:
                out.items.push_back(it);
                emitParticles(*static_cast<const ParticleEffect*>(it.source));
                break;
            case Kind::Line:
                out.items.push_back(it);
                emitLine(*static_cast<const LineDrawer*>(it.source));
                break;
            // Ground, shadow and outline items never enter sorted; they are emitted elsewhere in
            // this method.
            default:
                break;
        }
    }
}

// Builds one upright quad that faces the view. Outlines reuse it with a shifted position and
// another mode; the object's rotation plays no part.
void DrawListBuilder::emitSprite(const SpriteRenderer& sr, uint8_t mode, Color tint, Vec3 offset,
                                 std::vector<DrawQuad>& to) {
    const Sprite* s = sr.sprite;
    const GameObject* o = sr.gameObject();
    const DrawView& view = out_->view;
    // Standing on its pivot and turned to face the view, so pixel art keeps its
    // shape anywhere on screen; the object's scale still sizes and flips it.
    const Vec3 scale = o->lossyScale();
    const Vec3 base = o->position() + offset;
    const Vec2 size = s->worldSize();
    // The pivot is a share of the size counted from the lower left: for a 2x3 sprite with pivot
    // (0.5, 0), x runs from -1 to 1 and y from 0 to 3. A negative scale swaps the ends, which
    // mirrors the picture.
    const float x0 = -s->pivot.x * size.x * scale.x, x1 = (1 - s->pivot.x) * size.x * scale.x;
    const float y0 = -s->pivot.y * size.y * scale.y, y1 = (1 - s->pivot.y) * size.y * scale.y;
    const Vec3 p[4] = {
        base + view.spriteRight * x0 + view.spriteUp * y0, base + view.spriteRight * x1 + view.spriteUp * y0,
        base + view.spriteRight * x1 + view.spriteUp * y1, base + view.spriteRight * x0 + view.spriteUp * y1};
    const float v0 = sr.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    const float u0 = sr.flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    const Vec2 t[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    DrawQuad q;
    // Each corner of a lit sprite is lit at its own place, so light can fall off across a large
    // sprite; a silhouette gets plain 1 and keeps its flat colour.
    for (int i = 0; i < 4; ++i) q.v[i] = {p[i], t[i], mode == kDrawLit ? lightAt(p[i]) : Vec3{1, 1, 1}};
    q.color = tint;
    q.sprite = s;
    q.mode = mode;
    to.push_back(q);
}

// A flat patch at the object's own height, raised by 0.02 so that it does not coincide with a
// floor at that height. A sprite 2 wide gives half sizes of 1 and 0.55, and the shadow fades with
// the sprite's alpha.
void DrawListBuilder::emitShadow(const SpriteRenderer& sr) {
    const GameObject* o = sr.gameObject();
    const Vec3 c = o->position() + Vec3{0, 0.02f, 0};
    const float w = sr.sprite->worldSize().x * std::fabs(o->lossyScale().x) * 0.5f;
    const float d = w * 0.55f;
    const Vec3 p[4] = {c + Vec3{-w, 0, -d}, c + Vec3{w, 0, -d}, c + Vec3{w, 0, d}, c + Vec3{-w, 0, d}};
    out_->world.push_back(flatQuad(p, DrawShapes::shadow(), {0.01f, 0.01f, 0.03f, 0.7f * sr.color.a}, kDrawUnlit));
}

// Describes a flat mesh as a rectangle in x and z at one height, or returns false and leaves out
// untouched. A half turn passes because only absolute lengths are used; a quarter turn is refused,
// since x and z change places.
bool DrawListBuilder::floorOf(const MeshRenderer& mr, Floor& out) {
    if (mr.size.y > 1e-4f) return false;
    const GameObject* o = mr.gameObject();
    const Mat3 m = o->worldMatrix();
    // Lying flat and square to the axes (scaled, perhaps, but not turned).
    const Vec3 ax = m * Vec3{1, 0, 0}, az = m * Vec3{0, 0, 1};
    if (std::fabs(ax.y) > 1e-4f || std::fabs(ax.z) > 1e-4f || std::fabs(az.x) > 1e-4f || std::fabs(az.y) > 1e-4f)
        return false;
    const Vec3 c = o->position();
    const float hx = std::fabs(ax.x) * mr.size.x * 0.5f, hz = std::fabs(az.z) * mr.size.z * 0.5f;
    out = {c.x - hx, c.z - hz, c.x + hx, c.z + hz, c.y};
    return true;
}

// The target list also steers the work: hiding sides and dropping covered cells happen only when
// to is out_->opaque itself, which is checked by address.
void DrawListBuilder::emitMesh(const MeshRenderer& mr, std::vector<DrawQuad>& to) {
    const Material* mat = mr.material;
    const Sprite* tex = mat && mat->texture ? mat->texture : DrawShapes::white();
    const GameObject* o = mr.gameObject();
    const Mat3 m = o->worldMatrix();
    const Vec3 c = o->position();
    const Vec3 h = mr.size * 0.5f;
    const Color col = mat ? mat->color : Color::white();
    // Texture repeats once per texture's world size.
    const Vec2 texWorld = tex->worldSize();
    // Declared outside the lambda so that all faces of a mesh reuse the same storage.
    std::vector<float> us, vs;
    // A closed opaque box seen from above its base: a side turned away from the camera is hidden behind
    // the rest of the box, so it is not drawn at all.
    const bool closedBox = mr.size.y > 1e-4f && mr.size.z > 1e-4f && &to == &out_->opaque &&
                           out_->view.position.y > (c + m * Vec3{0, -h.y, 0}).y;
    // Emits one face from its origin corner a, with b at the end of the u edge and d at the end of
    // the v edge. wu and hv are sizes before the object's scale, so scaling an object stretches
    // its texture and adds no repeats.
    auto face = [&](Vec3 a, Vec3 b, Vec3 d, float wu, float hv, bool side = false) {
        const Vec3 pa = c + m * a, pb = c + m * b, pd = c + m * d;
        const Vec3 ex = pb - pa, ey = pd - pa;
        if (side && closedBox) {
            const Vec3 mid = pa + (ex + ey) * 0.5f;
            Vec3 n = ex.cross(ey);
            // Turns the normal away from the box's centre, so the test works whatever the corner
            // order and also under a mirroring scale.
            if (n.dot(mid - c) < 0) n = n * -1.0f;
            if (n.dot(out_->view.position - mid) <= 0) return;
        }
        const float lx = ex.length(), ly = ey.length();
        lightsNear(pa + (ex + ey) * 0.5f, (ex + ey).length() * 0.5f, nearScratch_);
        // Where on the face the lights reach, in face coordinates 0..1; cut finely only there.
        float ua = 1, ub = 0, va = 1, vb = 0;
        if (!nearScratch_.empty() && lx > 1e-6f && ly > 1e-6f) {
            // The projection below treats the two edges as perpendicular; on a skewed face it
            // would be wrong, so such a face is cut over its whole area.
            const bool square = std::fabs(ex.dot(ey)) <= 1e-3f * lx * ly;
            const Vec3 n = ex.cross(ey).normalized();
            for (const DrawLight* L : nearScratch_) {
                const Vec3 rel = L->position - pa;
                const float dist = rel.dot(n);
                if (std::fabs(dist) >= L->range) continue;
                if (!square) {
                    ua = va = 0;
                    ub = vb = 1;
                    break;
                }
                // Radius of the circle in which the light's sphere meets the face: range 5 at
                // distance 3 gives 4. On an edge 16 long with the light over the middle, that
                // covers 0.25 to 0.75.
                const float r = std::sqrt(L->range * L->range - dist * dist);
                const float u = rel.dot(ex) / (lx * lx), v = rel.dot(ey) / (ly * ly);
                ua = std::min(ua, u - r / lx);
                ub = std::max(ub, u + r / lx);
                va = std::min(va, v - r / ly);
                vb = std::max(vb, v + r / ly);
            }
        }
        // Makes rising cut positions that begin at 0 and end at 1, with even steps between a and
        // b. For 0.25 to 0.75 on a length of 16, the lit 8 units give 16 cells, plus one wide cell
        // on each side.
        auto lines = [](std::vector<float>& out, float a, float b, float len) {
            out.clear();
            out.push_back(0);
            a = std::max(a, 0.0f);
            b = std::min(b, 1.0f);
            if (b > a) {
                const int n =
                    std::clamp(static_cast<int>(std::ceil((b - a) * len / kLightCell - 0.01f)), 1, kMaxCellsPerSide);
                for (int i = 0; i <= n; ++i) {
                    const float t = a + (b - a) * static_cast<float>(i) / n;
                    // Skips a cut that falls on the previous one, as when the lit range begins at
                    // 0, so no cell has zero width.
                    if (t > out.back() + 1e-5f) out.push_back(t);
                }
            }
            if (out.back() < 1 - 1e-5f) out.push_back(1);
        };
        lines(us, ua, ub, lx);
        lines(vs, va, vb, ly);
        const size_t nx = us.size() - 1, ny = vs.size() - 1;
        // Number of repeats along the edge: a size of 10 with a texture 2 wide and a textureScale
        // of 1 repeats 5 times.
        const float su = wu / texWorld.x * mr.textureScale.x, sv = hv / texWorld.y * mr.textureScale.y;
        const float ou = mr.textureOffset.x, ov = -mr.textureOffset.y;
        // Light is worked out once per grid corner and shared by the cells that meet there, which
        // saves work and keeps the light continuous across them.
        litScratch_.resize((nx + 1) * (ny + 1));
        for (size_t j = 0; j <= ny; ++j)
            for (size_t i = 0; i <= nx; ++i)
                litScratch_[j * (nx + 1) + i] = lightAt(pa + ex * us[i] + ey * vs[j], &nearScratch_);
        // The higher floors that may hide parts of this one (opaque only, seen from above).
        coverScratch_.clear();
        const bool opaque = &to == &out_->opaque;
        // Only level faces that were cut into several cells are tested against the floors. The
        // height test is strict, so a floor does not cover itself or others at its own height.
        if (opaque && std::fabs(ex.y) < 1e-4f && std::fabs(ey.y) < 1e-4f && nx * ny > 1) {
            const float fx0 = std::min(pa.x, pa.x + ex.x + ey.x), fx1 = std::max(pa.x, pa.x + ex.x + ey.x);
            const float fz0 = std::min(pa.z, pa.z + ex.z + ey.z), fz1 = std::max(pa.z, pa.z + ex.z + ey.z);
            for (const Floor& f : floors_)
                if (f.y > pa.y + 1e-4f && f.x1 > fx0 && f.x0 < fx1 && f.z1 > fz0 && f.z0 < fz1)
                    coverScratch_.push_back(&f);
        }
        auto hidden = [&](Vec3 a, Vec3 b) {
            const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), z0 = std::min(a.z, b.z),
                        z1 = std::max(a.z, b.z);
            // One floor has to cover the whole cell; a cell covered by two floors side by side is
            // still drawn.
            for (const Floor* f : coverScratch_)
                if (f->x0 <= x0 && f->x1 >= x1 && f->z0 <= z0 && f->z1 >= z1) return true;
            return false;
        };
        DrawQuad q;
        q.color = col;
        q.sprite = tex;
        // Texture coordinates run past 1 when the texture repeats, so the tiled flag goes with
        // every mesh quad.
        q.mode = kDrawLit | kDrawTiled;
        for (size_t j = 0; j < ny; ++j)
            for (size_t i = 0; i < nx; ++i) {
                const float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
                if (!coverScratch_.empty() && hidden(pa + ex * u0 + ey * v0, pa + ex * u1 + ey * v1)) continue;
                // Texture v runs downwards while the face's v runs upwards, hence 1 - v0; the
                // offset's y is negated for the same reason.
                q.v[0] = {pa + ex * u0 + ey * v0, {ou + su * u0, ov + sv * (1 - v0)}, litScratch_[j * (nx + 1) + i]};
                q.v[1] = {
                    pa + ex * u1 + ey * v0, {ou + su * u1, ov + sv * (1 - v0)}, litScratch_[j * (nx + 1) + i + 1]};
                q.v[2] = {pa + ex * u1 + ey * v1,
                          {ou + su * u1, ov + sv * (1 - v1)},
                          litScratch_[(j + 1) * (nx + 1) + i + 1]};
                q.v[3] = {
                    pa + ex * u0 + ey * v1, {ou + su * u0, ov + sv * (1 - v1)}, litScratch_[(j + 1) * (nx + 1) + i]};
                to.push_back(q);
            }
    };
    // A size flat in y gives only the top face, one flat in z only the front face, and one flat in
    // both draws nothing.
    const bool flatY = mr.size.y <= 1e-4f, flatZ = mr.size.z <= 1e-4f;
    // Top (or the ground quad itself).
    if (!flatZ) face({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, h.z}, mr.size.x, mr.size.z);
    if (!flatY) {
        // Front (towards the camera), then the sides and back for boxes.
        face({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, mr.size.x, mr.size.y, true);
        if (!flatZ) {
            // Each wall starts at its lower left corner as seen from outside, so textures are not
            // mirrored; the two side walls take their width from z.
            face({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {h.x, h.y, h.z}, mr.size.x, mr.size.y, true);
            face({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, mr.size.z, mr.size.y, true);
            face({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, mr.size.z, mr.size.y, true);
        }
    }
}

// The quads keep the order of the particle list; the effect as a whole was sorted by its object's
// position.
void DrawListBuilder::emitParticles(const ParticleEffect& pe) {
    const DrawView& view = out_->view;
    // A picture of its own is lit like the world unless it glows; the soft disc always glows.
    const bool lit = pe.sprite && !pe.glow;
    for (const ParticleEffect::Particle& p : pe.particles()) {
        // A lifetime of zero counts as fully aged, so the particle is transparent and nothing is
        // divided by zero.
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
        // Fade in quickly, out slowly.
        const float fade = std::min(life * 8, 1.0f) * (1 - life * life);
        Color c = p.color;
        c.a *= fade;
        const float s = p.size * 0.5f;
        const Vec3 r = view.right * s, u = view.up * s;
        const Vec3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        DrawQuad quad = flatQuad(q, pe.sprite ? pe.sprite : DrawShapes::particle(), c, lit ? kDrawLit : kDrawAdditive);
        if (lit) {
            // One light value at the centre serves all four corners, which costs a quarter of
            // lighting them separately.
            const Vec3 light = lightAt(p.position);
            for (auto& v : quad.v) v.light = light;
        }
        out_->world.push_back(quad);
    }
}

void DrawListBuilder::emitLine(const LineDrawer& ld) {
    const std::vector<Vec3> pts = ld.points();
    const DrawView& view = out_->view;
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 a = pts[i], b = pts[i + 1];
        // Perpendicular to both the segment and the view direction, so the ribbon turns its flat
        // side to the viewer; half the width goes to each side.
        Vec3 side = (b - a).cross(view.forward).normalized() * (ld.width * 0.5f);
        // A segment that points straight along the view, or joins two equal points, has no such
        // direction, so the view's right takes its place.
        if (side.sqrLength() == 0) side = view.right * (ld.width * 0.5f);
        // Light is taken at the two ends only and shared across the width, so a long segment does
        // not show a light that reaches just its middle.
        const Vec3 la = lightAt(a), lb = lightAt(b);
        DrawQuad q;
        q.v[0] = {a - side, {0, 1}, la};
        q.v[1] = {b - side, {1, 1}, lb};
        q.v[2] = {b + side, {1, 0}, lb};
        q.v[3] = {a + side, {0, 0}, la};
        q.color = ld.color;
        q.sprite = DrawShapes::white();
        q.mode = kDrawLit;
        out_->world.push_back(q);
    }
}

}  // namespace dusk
