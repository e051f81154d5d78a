/*
 * Plays ambient clips on a countdown that runs while the player is inside the trigger. The trigger
 * callbacks only set playerInside; update reads it, lowers the timer and calls playClip when it
 * runs out. The light cycle's isNight flag decides the countdown's rate as well as the clip list,
 * pitch and volume. A separate component fires a saw's sound and particles together.
 */
#include "world/randomSoundEveryTime.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "world/lightCycle.h"

namespace dusk {
namespace {
constexpr float dayExtraCountdown = 0.7f;  // by day the countdown runs 1.7 times as fast

bool isPlayer(const Collider& other) { return other.gameObject() && other.gameObject()->tag == "Player"; }
}  // namespace

void randomSoundEveryTime::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("lightCycle", lightCycle);
    v("dayAudioClips", dayAudioClips);
    v("nightAudioClips", nightAudioClips);
    v("soundCD", soundCD);
    v("dayPitch", dayPitch);
    v("nightPitch", nightPitch);
    v("dayVolume", dayVolume);
    v("nightVolume", nightVolume);
    v("timer", timer);
    v("emitter", emitter);
    v("playerInside", playerInside);
}

void randomSoundEveryTime::start() {
    if (!emitter) emitter = getComponent<AudioSource>();
}

void randomSoundEveryTime::update() {
    const float dt = engine().time().deltaTime();
    const bool night = lightCycle->isNight;
    if (playerInside) {
        // Leaving the zone freezes the timer at its remainder. With soundCD at 10, a clip comes
        // after 10 s by night and about 5.9 s by day (10 / 1.7).
        timer -= dt;
        if (!night) timer -= dayExtraCountdown * dt;
    }
    if (timer <= 0) {
        playClip();
        timer = soundCD;
    }
}

void randomSoundEveryTime::playClip() {
    const bool night = lightCycle->isNight;
    const auto& clips = night ? nightAudioClips : dayAudioClips;
    // With an empty list nothing plays, yet update still resets the timer, so the next attempt
    // waits a full interval.
    if (clips.empty()) return;
    // Pitch, volume and clip are set before play so the new clip starts with them.
    emitter->pitch = night ? nightPitch : dayPitch;
    emitter->volume = night ? nightVolume : dayVolume;
    emitter->clip = clips[static_cast<size_t>(engine().random().range(0, static_cast<int>(clips.size())))];
    emitter->play();
}

void randomSoundEveryTime::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) playerInside = true;
}

void randomSoundEveryTime::onTriggerExit(Collider& other) {
    if (isPlayer(other)) playerInside = false;
}

static const TypeRegistrar<randomSoundEveryTime> regRandomSoundEveryTime("randomSoundEveryTime");

void sawSound::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("source", source);
    v("parts", parts);
    // The operation is found by this string, so it must match the name the animation uses.
    v.operation("sawerSound", [this] { sawerSound(); });
}

void sawSound::sawerSound() {
    source->play();
    parts->play();
}

static const TypeRegistrar<sawSound> regSawSound("sawSound");

}  // namespace dusk
