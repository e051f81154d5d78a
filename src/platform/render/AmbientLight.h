#pragma once
// The scene's starting ambient colour, carried as scene data: once the scene's
// fields are set it becomes the render settings' ambient light (later changes,
// such as the day and night cycle's, are theirs).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dusk {

class AmbientLight : public Behaviour {
public:
    Color color{0.5f, 0.5f, 0.5f, 1};

    void reflect(FieldVisitor& v) override;
    void awake() override;
};

}  // namespace dusk
