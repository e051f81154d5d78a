#include "platform/desktop/AlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define ALC_CONNECTED 0x313  // ALC_EXT_disconnect; the browser's OpenAL has no alext.h
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/render/FollowCamera.h"

namespace dusk::desktop {

Vec3 cameraPosition() {
    for (FollowCamera* cam : Engine::current().registry<FollowCamera>().snapshot())
        if (cam->isActiveAndEnabled()) return cam->viewPosition();
    return {};
}

struct AlAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool warned = false;
    double nextRetry = 0;
    std::unordered_map<const AudioClip*, ALuint> buffers;  // decoded once, shared by every source
    struct Mirror {
        ALuint source = 0;
        bool seen = false;
    };
    std::unordered_map<uint64_t, Mirror> voices;

    static double now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool open() {
        // The sound libraries under OpenAL print their own complaints when there is no
        // device; the game says it once, in its own words, after standard error is back.
        const int saved = dup(2);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && devnull >= 0) dup2(devnull, 2);
        const char* failure = openDevice();
        if (saved >= 0) {
            dup2(saved, 2);
            close(saved);
        }
        if (devnull >= 0) close(devnull);
        if (failure) return fail(failure);
        if (warned) log("audio device back");
        warned = false;
        return true;
    }
    // Null when the device is open, else the line to say (nothing is logged in here).
    const char* openDevice() {
        device = alcOpenDevice(nullptr);
        if (!device) return "no audio device: playing silently";
#ifdef __EMSCRIPTEN__
        const ALCint* attrs = nullptr;  // the browser mixes on its own clock and refuses these hints
#else
        // The device's own limiter catches the sum once the bus gain lifts it (as the offline mix does).
        const ALCint attrs[] = {ALC_REFRESH, kRefreshHz, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#endif
        context = alcCreateContext(device, attrs);
        if (!context || !alcMakeContextCurrent(context)) {
            closeDevice();
            return "audio device would not start: playing silently";
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return nullptr;
    }
    bool fail(const char* line) {
        // One line per outage, however often the retry fails.
        if (!warned) log(line);
        warned = true;
        nextRetry = now() + kRetrySeconds;
        return false;
    }
    void closeDevice() {
        for (auto& [id, m] : voices) alDeleteSources(1, &m.source);
        voices.clear();
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b);
        buffers.clear();
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
    }
    bool lost() {
        ALCint connected = 1;
        if (alcIsExtensionPresent(device, "ALC_EXT_disconnect")) alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        return connected == 0;
    }
    ALuint buffer(const AudioClip* clip) {
        auto it = buffers.find(clip);
        if (it != buffers.end()) return it->second;
        std::vector<int16_t> pcm(clip->samples.size());
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f);
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (pcm.empty()) pcm.push_back(0);
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                     std::max(1000, clip->sampleRate));
        buffers[clip] = b;
        return b;
    }
    void sync(AudioSource& src, const AudioSource::Voice& v, const AudioSystem& audio, Vec3 listener) {
        if (!v.active || !v.clip || v.clip->samples.empty()) return;
        auto [it, fresh] = voices.try_emplace(v.id);
        Mirror& m = it->second;
        m.seen = true;
        if (fresh) {
            alGenSources(1, &m.source);
            alSourcei(m.source, AL_BUFFER, static_cast<ALint>(buffer(v.clip)));
            alSourcef(m.source, AL_SEC_OFFSET, static_cast<float>(v.position));
        }
        const ALuint s = m.source;
        alSourcei(s, AL_LOOPING, !v.oneShot && src.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_PITCH, std::clamp(std::fabs(src.pitch), 0.05f, 4.0f));
        alSourcef(s, AL_GAIN, AudioSystem::effectiveVolume(src, v.volumeScale));
        if (src.spatial) {
            // Relative to the listener, at its distance, turned to the direction whose pan is the
            // mix's own (spatialPlacement): the speakers then agree with the offline mix. In the
            // speakers' axes +x is right and ahead is -z.
            const SpatialPlacement place = spatialPlacement(src, listener);
            const float across = place.pan * place.distance;
            const float ahead = std::sqrt(std::max(0.0f, 1.0f - place.pan * place.pan)) * place.distance;
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, across, 0, -ahead);
            alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, src.minDistance));
            alSourcef(s, AL_MAX_DISTANCE, std::max(src.minDistance, src.maxDistance));
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
        }
        const bool hold = src.isPaused() || src.heldByGlobalPause() || (audio.globalPause && !src.ignoreListenerPause);
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (hold) {
            if (state == AL_PLAYING) alSourcePause(s);
        } else if (state != AL_PLAYING && (fresh || state == AL_PAUSED)) {
            alSourcePlay(s);
        }
    }
};

AlAudio::AlAudio() : impl_(std::make_unique<Impl>()) {}
AlAudio::~AlAudio() { impl_->closeDevice(); }

bool AlAudio::open() { return impl_->open(); }
bool AlAudio::isOpen() const { return impl_->context != nullptr; }

void AlAudio::frame(AudioSystem& audio) {
    Impl& I = *impl_;
    if (!I.context) {
        if (Impl::now() >= I.nextRetry) I.open();
        if (!I.context) return;
    }
    if (I.lost()) {
        I.closeDevice();
        I.fail("audio device lost: playing silently");
        return;
    }
    // Where the scene's listener stands; without one, at the camera. Sources are placed
    // relative to it, so the listener itself stays at the origin facing the speakers' ahead.
    Engine& e = Engine::current();
    const Vec3 lp = listenerPosition(cameraPosition);
    alListener3f(AL_POSITION, 0, 0, 0);
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
#ifdef __EMSCRIPTEN__
    // The browser's mixer has no limiter to catch the lifted sum: it plays at unity rather than clip.
    alListenerf(AL_GAIN, 1.0f);
#else
    alListenerf(AL_GAIN, mixBusGain());
#endif

    for (auto& [id, m] : I.voices) m.seen = false;
    for (AudioSource* src : e.registry<AudioSource>().snapshot()) {
        I.sync(*src, src->mainVoice(), audio, lp);
        for (const AudioSource::Voice& v : src->oneShots()) I.sync(*src, v, audio, lp);
    }
    // Voices the runtime no longer plays stop at once.
    for (auto it = I.voices.begin(); it != I.voices.end();) {
        if (!it->second.seen) {
            alSourceStop(it->second.source);
            alDeleteSources(1, &it->second.source);
            it = I.voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dusk::desktop
