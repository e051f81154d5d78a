/*
 * Starts a crow's flight animation and, in a separate component, plays its voice clip with random
 * pitch and volume whenever speakSound is called.
 */
#include "threats/crowFlying.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace dusk {
namespace {
constexpr float voicePitchMin = 0.9f, voicePitchMax = 1.1f;
constexpr float voiceVolumeMin = 0.62f, voiceVolumeMax = 0.8f;
}  // namespace

void crowFlying::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("anim", anim);
}

void crowFlying::start() {
    anim = getComponent<Animator>();
    anim->play("crowFly");
}

void crowSpeakVoice::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("source", source);
    v("voice", voice);
    // Makes the method callable by name, so the string must match the one the animation event
    // uses.
    v.operation("speakSound", [this] { speakSound(); });
}

void crowSpeakVoice::start() { source = getComponent<AudioSource>(); }

void crowSpeakVoice::speakSound() {
    // Pitch and volume are drawn before playback, so each call starts with its own values.
    source->pitch = engine().random().range(voicePitchMin, voicePitchMax);
    source->volume = engine().random().range(voiceVolumeMin, voiceVolumeMax);
    source->playOneShot(voice);
}

static const TypeRegistrar<crowFlying> regFlying("crowFlying");
static const TypeRegistrar<crowSpeakVoice> regVoice("crowSpeakVoice");

}  // namespace dusk
