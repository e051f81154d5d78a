#pragma once
// Which way sprites face: an x scale held at its starting value, a sprite
// turned towards the player, and one kept parallel to the camera's view.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class keepXscale : public Behaviour {
public:
    Vec3 startScale{1, 1, 1};  // taken at start

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
};

class flipOnX : public Behaviour {
public:
    Ref<GameObject> jugador;
    Ref<GameObject> flippedObject;

    void reflect(FieldVisitor& v) override;
    void update() override;
};

class lookAtCam : public Behaviour {
public:
    Ref<GameObject> cam;

    void reflect(FieldVisitor& v) override;
    void update() override;
};

}  // namespace dusk
