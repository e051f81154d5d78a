/*
 * Moves five kinds of scene decoration from the game clock, one step in each update. matScroll and
 * vibrate work from the total time, so their result depends only on the moment and builds up no
 * error; uvRectDisplace and MoveBackground add speed times frame time to what is already there.
 * The start methods must run before the updates, because they fill in the image, the start
 * positions and the line's point count. The noise helpers serve vibrate alone.
 */
#include "world/matScroll.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "world/sceneRefs.h"

namespace dusk {

void matScroll::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("ScrollX", ScrollX);
    v("ScrollY", ScrollY);
}

void matScroll::update() {
    // Taken from the whole clock, not added up: with ScrollX 0.5 the offset is 2 at 4 s. Changing
    // the speed while running therefore makes the texture jump.
    const float t = static_cast<float>(engine().time().time());
    if (auto* mesh = getComponent<MeshRenderer>()) mesh->textureOffset = {t * ScrollX, t * ScrollY};
}

static const TypeRegistrar<matScroll> regMatScroll("matScroll");

void uvRectDisplace::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("speed", speed);
    v("ownTexture", ownTexture);
}

void uvRectDisplace::start() {
    // An image already assigned wins; the object's own is only the fallback.
    if (!ownTexture) ownTexture = getComponent<Image>();
}

void uvRectDisplace::update() { ownTexture->uvRect.y += speed * engine().time().deltaTime(); }

static const TypeRegistrar<uvRectDisplace> regUvRectDisplace("uvRectDisplace");

void MoveBackground::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("speed", speed);
    v("repeatWidth", repeatWidth);
    v("startPosition", startPosition);
}

void MoveBackground::start() { startPosition = gameObject()->position(); }

void MoveBackground::update() {
    GameObject* self = gameObject();
    const Vec3 left = self->worldMatrix() * Vec3{-1, 0, 0};
    self->setPosition(self->position() + left.normalized() * (speed * engine().time().deltaTime()));
    // A jump back to the start, seamless only when the art repeats every repeatWidth.
    if (self->position().x < startPosition.x - repeatWidth) self->setPosition(startPosition);
}

static const TypeRegistrar<MoveBackground> regMoveBackground("MoveBackground");

void lineRenderer::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("line", line);
    v("pos1", pos1);
    v("pos2", pos2);
    v("pos3", pos3);
    v("pos4", pos4);
    v("pos5", pos5);
    v("pos6", pos6);
    v("pos7", pos7);
    v("pos8", pos8);
}

// The eight points must exist before update writes to indices 0 to 7.
void lineRenderer::start() { line->setPositionCount(8); }

void lineRenderer::update() {
    const Ref<GameObject>* points[8] = {&pos1, &pos2, &pos3, &pos4, &pos5, &pos6, &pos7, &pos8};
    // An empty reference skips its index, so the later points keep their places in the line.
    for (int i = 0; i < 8; ++i)
        if (GameObject* p = objectOf(*points[i])) line->setPosition(i, p->position());
}

static const TypeRegistrar<lineRenderer> regLineRenderer("lineRenderer");

namespace {
// A fixed shuffle of 0..255 (from a small LCG), so the noise is the same on every run.
const std::array<uint8_t, 512>& permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
        uint32_t s = 0x2545f491u;
        // Swapping from the top down with j in 0..i keeps each value exactly once. The shift drops
        // the generator's low bits, which repeat soonest.
        for (int i = 255; i > 0; --i) {
            s = s * 1664525u + 1013904223u;
            const int j = static_cast<int>((s >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(p[i], p[j]);
        }
        // Doubled so that nested lookups need no wrapping: the largest index is 255 + 255 + 1 =
        // 511.
        std::array<uint8_t, 512> out{};
        for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
        return out;
    }();
    return table;
}

// Eases 0 to 1 with zero slope at both ends, so cells join without a crease; 0.5 stays 0.5.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The low three bits pick a diagonal or an axis direction, and the result is its dot product with
// the offset.
float gradient(uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float vibrate::smoothNoise(float x, float y) {
    const auto& p = permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // The mask also wraps negative cells, -1 becoming 255, so the pattern repeats every 256 units.
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), w = fade(dy);
    const float n00 = gradient(p[p[xi] + yi], dx, dy);
    const float n10 = gradient(p[p[xi + 1] + yi], dx - 1, dy);
    const float n01 = gradient(p[p[xi] + yi + 1], dx, dy - 1);
    const float n11 = gradient(p[p[xi + 1] + yi + 1], dx - 1, dy - 1);
    const float n = lerp(lerp(n00, n10, u), lerp(n01, n11, u), w);
    // The blend stays within [-1, 1]; mapped to [0, 1].
    return clamp01(0.5f + 0.5f * n);
}

void vibrate::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("speed", speed);
    v("magnitude", magnitude);
    v("yMultiplier", yMultiplier);
    v("startPosition", startPosition);
}

void vibrate::start() { startPosition = gameObject()->position(); }

void vibrate::update() {
    const float t = static_cast<float>(engine().time().time()) * speed;
    // Walking along two different axes gives y and z separate movements from one table.
    const float u = smoothNoise(t, 0), v = smoothNoise(0, t);
    // Noise of 0.5 means no offset. With the default values z strays at most 0.1 and y at most
    // 0.05, and x keeps its start value.
    gameObject()->setPosition(startPosition + Vec3{0, magnitude * yMultiplier * (2 * v - 1), magnitude * (2 * u - 1)});
}

static const TypeRegistrar<vibrate> regVibrate("vibrate");

}  // namespace dusk
