/*
 * Turns the audio system's voices into interleaved stereo samples. Each frame appends silence for
 * the frame's real time, adds the active voices into it, and then runs the bus gain and limiter
 * over that new stretch alone. A cursor per voice id remembers where in its clip a voice goes on
 * next frame, and is dropped once a pass no longer meets the voice. Spatial sources also get a
 * distance gain and a pan, measured from the listener.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dusk {

float mixBusGain() { return std::pow(10.0f, kMixBusGainDb / 20.0f); }

Vec3 listenerPosition(const std::function<Vec3()>& fallback) {
    if (std::optional<Vec3> l = AudioListener::current()) return *l;
    return fallback ? fallback() : Vec3{};
}

SpatialPlacement spatialPlacement(const AudioSource& s, Vec3 listener) {
    const Vec3 d = s.position() - listener;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The floor keeps the divisor above zero, and far is raised to at least ref because a clamp
    // needs its bounds in order.
    const float ref = std::max(0.01f, s.minDistance);
    const float far = std::max(ref, s.maxDistance);
    const float clamped = std::clamp(distance, ref, far);
    SpatialPlacement p;
    // Works out as ref / clamped: with a minimum of 1, a source 4 away gets 0.25. Past the maximum
    // the gain stays put instead of fading to 0; at 25 that is 0.04.
    p.gain = ref / (ref + (clamped - ref));
    // Standing 3 m to the right gives 3 / 6 = 0.5, and 12 m gives 1. The width also avoids
    // dividing by zero when source and listener coincide.
    p.pan = std::clamp(d.x / std::max(distance, kPanWidth), -1.0f, 1.0f);
    p.distance = distance;
    return p;
}

StereoGains panGains(float pan) {
    // Maps the pan to a quarter circle, where the squares of cosine and sine add up to 1. The
    // centre is 45 degrees, about 0.707 for each side.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(std::numbers::pi / 4);
    return {std::cos(angle), std::sin(angle)};
}

void MixRecorder::frame(AudioSystem&) {
    if (!Engine::exists()) return;
    Engine& e = Engine::current();
    if (e.time().time() < from) {
        // Before the window nothing is kept; voices then join where the audio system has them.
        cursors_.clear();
        owed_ = 0;
        return;
    }
    mix(e.time().unscaledDelta);
}

void MixRecorder::mix(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return;
    // At 44100 Hz, 0.125 s is 5512.5 frames: 5512 are mixed now and the half is owed, so the next
    // such call mixes 5513. Without the carry the recording would slowly fall behind.
    const double want = seconds * rate_ + owed_;
    const auto count = static_cast<size_t>(want);
    owed_ = want - static_cast<double>(count);
    const size_t first = out_.size() / 2;
    // Voices are added onto this silence. The resize may move the buffer, so pointers into it are
    // taken only afterwards.
    out_.resize(out_.size() + count * 2, 0.0f);
    const Vec3 listener = listenerPosition(fallbackListener);
    for (auto& [id, c] : cursors_) c.seen = false;
    if (Engine::exists())
        for (AudioSource* s : Engine::current().registry<AudioSource>().snapshot()) {
            if (!s->isActiveAndEnabled()) continue;
            mixVoice(*s, s->mainVoice(), listener, first, count);
            for (const AudioSource::Voice& v : s->oneShots()) mixVoice(*s, v, listener, first, count);
        }
    std::erase_if(cursors_, [](const auto& kv) { return !kv.second.seen; });
    limit(first, count);
}

// The bus gain, then a peak limiter: it cuts at once to keep a sample under the
// ceiling and lets go over about 150 ms, both channels together.
void MixRecorder::limit(size_t first, size_t count) {
    const float bus = mixBusGain();
    const float ceiling = std::pow(10.0f, kMixCeilingDb / 20.0f);
    // The share of the remaining gap closed per sample; after 0.15 s about 63% of a cut has been
    // released.
    const float release = 1.0f - std::exp(-1.0f / (0.15f * static_cast<float>(rate_)));
    float* out = out_.data() + first * 2;
    for (size_t i = 0; i < count; ++i) {
        float& l = out[i * 2];
        float& r = out[i * 2 + 1];
        l *= bus;
        r *= bus;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // Release comes before the check, so the gain applied below already holds this sample
        // under the ceiling. With a ceiling of about 0.84, a peak of 1.68 sets the gain to about
        // 0.5.
        limiterGain_ += (1.0f - limiterGain_) * release;
        if (peak * limiterGain_ > ceiling) limiterGain_ = ceiling / peak;
        // Counts stereo frames, including those where the gain is still recovering from an earlier
        // cut.
        if (limiterGain_ < 0.999f) {
            ++limited_;
            deepestLimitDb_ = std::min(deepestLimitDb_, 20.0f * std::log10(limiterGain_));
        }
        l *= limiterGain_;
        r *= limiterGain_;
    }
}

void MixRecorder::mixVoice(const AudioSource& s, const AudioSource::Voice& v, Vec3 listener, size_t first,
                           size_t count) {
    if (!v.active || !v.clip || v.clip->samples.empty()) return;
    const std::vector<float>& pcm = v.clip->samples;
    auto [it, fresh] = cursors_.try_emplace(v.id);
    Cursor& c = it->second;
    c.seen = true;
    // Only a new cursor takes the voice's position, turned from seconds into clip samples: 0.5 s
    // at 22050 Hz is 11025. After that it moves by its own steps.
    if (fresh) c.position = v.position * v.clip->sampleRate;
    // Must come after the cursor is marked seen, or a paused voice would lose its place.
    if (s.isPaused() || s.heldByGlobalPause()) return;
    float gain = AudioSystem::effectiveVolume(s, v.volumeScale);
    float pan = 0;
    if (s.spatial) {
        const SpatialPlacement p = spatialPlacement(s, listener);
        gain *= p.gain;
        pan = p.pan;
    }
    const StereoGains g = panGains(pan);
    // Clip samples per output frame: a 22050 Hz clip in a 44100 Hz mix at pitch 1 moves by 0.5.
    const double step = static_cast<double>(v.clip->sampleRate) / rate_ * std::clamp(std::fabs(s.pitch), 0.05f, 4.0f);
    const bool loop = !v.oneShot && s.loop;
    const double len = static_cast<double>(pcm.size());
    float* out = out_.data() + first * 2;
    double energy = 0;  // of the voice before panning
    for (size_t i = 0; i < count; ++i) {
        if (c.position >= len) {
            if (!loop) break;
            c.position = std::fmod(c.position, len);
        }
        const auto at = static_cast<size_t>(c.position);
        const double frac = c.position - static_cast<double>(at);
        // A loop blends its last sample into its first, so the seam does not click; otherwise the
        // last sample is repeated.
        const size_t next = at + 1 < pcm.size() ? at + 1 : (loop ? 0 : at);
        const float x = static_cast<float>(pcm[at] * (1.0 - frac) + pcm[next] * frac) * gain;
        out[i * 2] += x * g.left;
        out[i * 2 + 1] += x * g.right;
        energy += static_cast<double>(x) * x;
        c.position += step;
    }
    // Clips with the same name share one entry. The sums are taken before the bus gain and
    // limiter.
    Energy& e = energy_[v.clip->name()];
    e.left += energy * g.left * g.left;
    e.right += energy * g.right * g.right;
}

}  // namespace dusk
