#pragma once
// Surfaces that move for life: scrolling textures, a sliding background, a
// jitter driven by smooth noise, and a line drawn through eight points.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class Image;
class LineDrawer;

class matScroll : public Behaviour {
public:
    float ScrollX = 0, ScrollY = 0;  // texture offset per second of the game clock

    void reflect(FieldVisitor& v) override;
    void update() override;
};

class uvRectDisplace : public Behaviour {
public:
    float speed = 0;
    Ref<Image> ownTexture;  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
};

class MoveBackground : public Behaviour {
public:
    float speed = 0;
    float repeatWidth = 0;
    Vec3 startPosition{};  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
};

class lineRenderer : public Behaviour {
public:
    Ref<LineDrawer> line;
    Ref<GameObject> pos1, pos2, pos3, pos4, pos5, pos6, pos7, pos8;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
};

class vibrate : public Behaviour {
public:
    float speed = 1;
    float magnitude = 0.1f;
    float yMultiplier = 0.5f;
    Vec3 startPosition{};  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Smooth gradient noise in [0, 1]; neighbouring points give neighbouring values.
    static float smoothNoise(float x, float y);
};

}  // namespace dusk
