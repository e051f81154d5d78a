/*
 * Plays a bang when an enemy enters the trigger, then ignores further entries until rearm() clears
 * the flag.
 */
#include "threats/doorSmash.h"

#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"

namespace dusk {
namespace {
constexpr double rearmTime = 120;
}  // namespace

void doorSmash::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("source", source);
    v("alreadyPlayed", alreadyPlayed);
}

void doorSmash::start() { source = getComponent<AudioSource>(); }

void doorSmash::onTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->tag != "Enemy" || alreadyPlayed) return;
    source->play();
    // An enemy that enters during the 120 s is ignored, neither queued nor able to lengthen the
    // wait.
    alreadyPlayed = true;
    startSequence(rearm());
}

Sequence doorSmash::rearm() {
    co_await wait(rearmTime);
    alreadyPlayed = false;
}

static const TypeRegistrar<doorSmash> reg("doorSmash");

}  // namespace dusk
