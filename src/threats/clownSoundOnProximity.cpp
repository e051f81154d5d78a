#include "threats/clownSoundOnProximity.h"

#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"

namespace dusk {

void clownSoundOnProximity::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("source", source);
}

void clownSoundOnProximity::start() { source = getComponent<AudioSource>(); }

void clownSoundOnProximity::onTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->tag != "Player") return;
    source->play();
    // Off for the rest of the scene: the sound is heard once.
    if (auto* sphere = getComponent<SphereCollider>()) sphere->setEnabled(false);
}

static const TypeRegistrar<clownSoundOnProximity> reg("clownSoundOnProximity");

}  // namespace dusk
