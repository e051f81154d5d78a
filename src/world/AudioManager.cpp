/*
 * Keeps the ambience in step with the day and night cycle. Each frame update compares isNight with
 * switchSound, which remembers the side last faded to, and a difference starts one crossFade. The
 * fade then runs as a sequence over the following frames and moves the three track volumes
 * together.
 */
#include "world/AudioManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace dusk {
namespace {
constexpr float nightVolume = 0.45f;
constexpr float nightVolume2 = 0.12f;
}  // namespace

void AudioManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("lightCycle", lightCycle);
    v("dayAmbience", dayAmbience);
    v("nightAmbience", nightAmbience);
    v("nightAmbience2", nightAmbience2);
    v("switchSound", switchSound);
    v("fadeTime", fadeTime);
}

void AudioManager::start() {
    const Prefs* prefs = engine().prefs;
    // Full volume 1 is used when the engine has no preferences store.
    AudioSystem::setMasterVolume(prefs ? prefs->getFloat("volumeAudio", 1) : 1);
}

void AudioManager::update() {
    const bool night = lightCycle->isNight;
    // Acts only on the frame where the two flags differ, so a lasting night does not restart its
    // fade.
    if (night && !switchSound) {
        stopAllSequences();  // a fade still running the other way would fight this one
        startSequence(crossFade(true));
        switchSound = true;
    } else if (!night && switchSound) {
        stopAllSequences();
        startSequence(crossFade(false));
        switchSound = false;
    }
}

Sequence AudioManager::crossFade(bool toNight) {
    const float day0 = toNight ? 1 : 0, day1 = toNight ? 0 : 1;
    const float night0 = toNight ? 0 : nightVolume, night1 = toNight ? nightVolume : 0;
    const float second0 = toNight ? 0 : nightVolume2, second1 = toNight ? nightVolume2 : 0;
    float elapsed = 0;
    while (elapsed < fadeTime) {
        elapsed += engine().time().deltaTime();
        // With a 2 s fade to night, 0.5 s gives f = 0.25: the day track is at 0.75 and the first
        // night layer at 0.1125.
        const float f = clamp01(elapsed / fadeTime);
        dayAmbience->volume = lerp(day0, day1, f);
        nightAmbience->volume = lerp(night0, night1, f);
        nightAmbience2->volume = lerp(second0, second1, f);
        co_await nextFrame();
    }
    // Also lands there with a zero fade time, when the loop never ran.
    dayAmbience->volume = day1;
    nightAmbience->volume = night1;
    nightAmbience2->volume = second1;
}

static const TypeRegistrar<AudioManager> regAudioManager("AudioManager");

}  // namespace dusk
