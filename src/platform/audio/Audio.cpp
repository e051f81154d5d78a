/*
 * Keeps the playback state of sound sources and steps it by unscaled frame time, whether or not a
 * backend turns it into sound. Starting a clip or one-shot makes a voice with an id from one
 * shared counter and files a record with the audio system. Once a frame the system advances the
 * voices of active sources and only then calls the backend, which therefore sees this frame's
 * state. A source's own pause flag and the global one are separate, and either freezes its voices.
 * The system's static accessors go through the current engine and return neutral values when there
 * is none.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"

namespace dusk {
namespace {
const TypeRegistrar<AudioSource> regSource("AudioSource");
const TypeRegistrar<AudioListener> regListener("AudioListener");
const SystemRegistrar<AudioSystem> regAudio("audio", 65);

// Not owned: nothing here deletes it, so whoever sets a backend must keep it alive until it is
// replaced or set back to null.
AudioBackend* gBackend = nullptr;
// Starts at 1, so the default id 0 of a voice that never started matches no real one. A restarted
// clip gets a new id, which lets a backend keyed by id begin it afresh.
uint64_t gNextVoice = 1;

std::string objectPath(const Component& c) { return c.gameObject() ? c.gameObject()->path() : std::string("?"); }

// Advances a voice; false once it has ended.
bool advanceVoice(AudioSource::Voice& v, double seconds, float pitch, bool loop) {
    if (!v.active || !v.clip) return v.active = false;
    // The first advance only clears the flag. A 1 s clip stepped by 0.5 s thus stands at 0, then
    // 0.5, and ends on the third call.
    if (v.fresh) {
        v.fresh = false;
        return true;
    }
    // The sign of the pitch is dropped, so -2 uses up the clip as fast as 2. At pitch 0 the
    // position stands still and the voice does not end.
    v.position += seconds * std::fabs(pitch);
    const double len = v.clip->length;
    if (v.position < len) return true;
    if (loop && len > 0) {
        // Carrying the overshoot keeps a loop in time: a 2 s clip at 2.3 s goes on from 0.3 s. A
        // clip of length 0 cannot be wrapped and ends even when looping.
        v.position = std::fmod(v.position, len);
        return true;
    }
    return v.active = false;
}
}  // namespace

const AudioClip* AudioClip::placeholder() {
    // Built and registered once, on the first call; later calls return the same pointer. The 4410
    // samples at 44100 Hz match the 0.1 s length.
    static const AudioClip* p = static_cast<const AudioClip*>(
        Assets::add(std::make_unique<AudioClip>("placeholder", 0.1f, 44100, std::vector<float>(4410, 0.0f))));
    return p;
}

namespace {
// Registered at start-up so scene files can name it.
[[maybe_unused]] const AudioClip* const gPlaceholderClip = AudioClip::placeholder();
}  // namespace

// ---------------------------------------------------------------- source

void AudioSource::play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        log("AudioSource: cannot play a disabled source on " + objectPath(*this));
        return;
    }
    main_ = Voice{gNextVoice++, clip, 1, 0, false, true};
    // Starting lifts a pause for the whole source, so one-shots held by it go on as well.
    paused_ = false;
    if (AudioSystem* a = AudioSystem::get()) a->record(*this, *clip, 1, false);
}

void AudioSource::stop() {
    // Stopping rewinds to 0, while a clip that runs out by itself keeps its last position.
    main_.active = false;
    main_.position = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::pause() { paused_ = true; }
void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        log("AudioSource: playOneShot without a clip on " + objectPath(*this));
        return;
    }
    if (!isActiveAndEnabled()) {
        log("AudioSource: cannot play a disabled source on " + objectPath(*this));
        return;
    }
    // The pause flag is left alone here, so a one-shot added to a paused source waits for
    // unPause() or play().
    oneShots_.push_back(Voice{gNextVoice++, oneShot, volumeScale, 0, true, true});
    if (AudioSystem* a = AudioSystem::get()) a->record(*this, *oneShot, volumeScale, true);
}

// Ended one-shots are erased in advance(), so a non-empty list is enough to mean one is still
// playing.
bool AudioSource::isPlaying() const { return !paused_ && (main_.active || !oneShots_.empty()); }

Vec3 AudioSource::position() const { return gameObject() ? gameObject()->position() : Vec3{}; }

bool AudioSource::heldByGlobalPause() const { return !ignoreListenerPause && AudioSystem::paused(); }

void AudioSource::advance(double seconds) {
    if (seconds <= 0 || paused_ || heldByGlobalPause()) return;
    advanceVoice(main_, seconds, pitch, loop);
    // One-shots ignore the source's loop flag; otherwise they would pile up in the list and never
    // end.
    for (auto& v : oneShots_) advanceVoice(v, seconds, pitch, false);
    std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
}

std::optional<Vec3> AudioListener::current() {
    if (!Engine::exists()) return std::nullopt;
    for (AudioListener* l : Engine::current().registry<AudioListener>().snapshot())
        if (l->isActiveAndEnabled()) return l->gameObject()->position();
    return std::nullopt;
}
void AudioListener::onAttach() {
    if (Engine::exists()) Engine::current().registry<AudioListener>().add(this);
}
void AudioListener::onDetach() {
    if (Engine::exists()) Engine::current().registry<AudioListener>().remove(this);
}

void AudioSource::inspect(FieldVisitor& v) {
    bool playing = isPlaying(), paused = isPaused();
    v("isPlaying", playing);
    v("isPaused", paused);
}

void AudioSource::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("ignoreListenerPause", ignoreListenerPause);
    v("spatial", spatial);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v.operation("play", [this] { play(); });
    v.operation("stop", [this] { stop(); });
}

void AudioSource::onAttach() {
    if (Engine::exists()) Engine::current().registry<AudioSource>().add(this);
}
void AudioSource::onDetach() {
    if (Engine::exists()) Engine::current().registry<AudioSource>().remove(this);
}
// Showing the object starts a play-on-awake source, every time, as hiding stops it.
void AudioSource::onEnable() {
    if (playOnAwake) play();
}
// The position is lost too: a source shown again stays silent unless it plays on awake, and then
// starts from the beginning.
void AudioSource::onDisable() { stop(); }

// ---------------------------------------------------------------- system

AudioSystem* AudioSystem::get() { return Engine::exists() ? Engine::current().system<AudioSystem>() : nullptr; }

const std::vector<AudioSystem::PlayRecord>& AudioSystem::played() {
    // Gives callers a valid reference when there is no system. The live list changes with later
    // plays, so copy it to keep a result.
    static const std::vector<PlayRecord> none;
    AudioSystem* a = get();
    return a ? a->records : none;
}

void AudioSystem::clearPlayed() {
    if (AudioSystem* a = get()) a->records.clear();
}

float AudioSystem::masterVolume() {
    AudioSystem* a = get();
    return a ? a->master : 1.0f;
}

void AudioSystem::setMasterVolume(float v) {
    // NaN would pass through the clamp unchanged, so non-finite values become 1 first. 1.7 gives 1
    // and -0.2 gives 0.
    if (AudioSystem* a = get()) a->master = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::setPaused(bool p) {
    if (AudioSystem* a = get()) a->globalPause = p;
}

bool AudioSystem::paused() {
    AudioSystem* a = get();
    return a && a->globalPause;
}

float AudioSystem::effectiveVolume(const AudioSource& s, float volumeScale) {
    if (s.heldByGlobalPause()) return 0;
    // Only the source volume is clamped, not the scale: volume 1, scale 2 and master 0.8 give 1.6.
    return std::clamp(s.volume, 0.0f, 1.0f) * volumeScale * masterVolume();
}

void AudioSystem::setBackend(AudioBackend* b) { gBackend = b; }
AudioBackend* AudioSystem::backend() { return gBackend; }

// Dropping half the list at once keeps the costly erase at the front rare: one removal of 8192
// entries makes room for 8192 plays.
void AudioSystem::record(const AudioSource& s, const AudioClip& clip, float volumeScale, bool oneShot) {
    const double t = Engine::exists() ? Engine::current().time().time() : 0.0;
    // Kept for tests and scripts asking what played lately; a long play must not grow it forever.
    if (records.size() >= kMaxPlayRecords)
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kMaxPlayRecords / 2));
    // The volume is stored as set, without the clamp that effectiveVolume applies.
    records.push_back({clip.name(), s.volume * volumeScale, s.pitch, objectPath(s), t, oneShot});
}

void AudioSystem::late(Engine& e) {
    const double dt = e.time().unscaledDelta;
    e.registry<AudioSource>().each([dt](AudioSource& s) {
        if (s.isActiveAndEnabled()) s.advance(dt);
    });
    if (gBackend) gBackend->frame(*this);
}

}  // namespace dusk
