#include "platform/render/AmbientLight.h"

#include "platform/render/Renderers.h"

namespace dusk {

void AmbientLight::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("color", color);
}

void AmbientLight::awake() { RenderSettings::setAmbientLight(color); }

static const TypeRegistrar<AmbientLight> reg("AmbientLight");

}  // namespace dusk
