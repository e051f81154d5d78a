#pragma once
// What the speakers get, worked out once for both outputs: where a positional
// source sits for the listener, and an offline stereo mix of everything the
// game plays (headless --record-mix), so the mix can be measured and listened to.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"

namespace dusk {

// The whole mix is raised by this much on its way to the speakers (the clips keep
// their headroom; a minute of play then sits near -17 LUFS), and a limiter keeps
// the sum under the ceiling when many loud sounds meet.
constexpr float kMixBusGainDb = 9.0f;
constexpr float kMixCeilingDb = -1.5f;
float mixBusGain();

// Where sounds are heard from now: the scene's AudioListener, else what
// `fallback` says (the window's backend and the recorder pass the camera), else the origin.
Vec3 listenerPosition(const std::function<Vec3()>& fallback = {});

// A positional source as heard by a listener: the distance gain (inverse and
// clamped between the source's min and max distance) and the pan from -1 (all
// left) to 1 (all right) by how far across the screen it stands (+x is right):
// across / distance, but never over across / kPanWidth, so a sound a step to the
// side leans that way instead of leaving the other ear.
constexpr float kPanWidth = 6.0f;  // metres
struct SpatialPlacement {
    float gain = 1;
    float pan = 0;
    float distance = 0;
};
SpatialPlacement spatialPlacement(const AudioSource& s, Vec3 listener);

// Speaker gains of a pan, constant power: -3 dB each at the centre.
struct StereoGains {
    float left = 0, right = 0;
};
StereoGains panGains(float pan);

// Mixes every voice the audio system plays, each frame, for the frame's real
// seconds: clip samples at the source's pitch (linear interpolation), its
// effective volume, and its placement. Samples are interleaved left, right.
class MixRecorder final : public AudioBackend {
public:
    explicit MixRecorder(int rate = 44100) : rate_(rate) {}
    void frame(AudioSystem& audio) override;
    // Mixes `seconds` more of what plays now (frame() uses the frame's real time).
    void mix(double seconds);
    // Nothing is kept before this game-clock time (the mix of a later minute).
    double from = 0;
    // Where to hear from when the scene has no AudioListener.
    std::function<Vec3()> fallbackListener;
    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return out_; }
    // Sum of squares each clip put into each channel: who makes it loud, and on which side.
    struct Energy {
        double left = 0, right = 0;
    };
    const std::map<std::string, Energy>& energyByClip() const { return energy_; }
    // The limiter's deepest cut (dB, 0 = never acted) and the samples it touched.
    float deepestLimitDb() const { return deepestLimitDb_; }
    size_t limitedSamples() const { return limited_; }

private:
    struct Cursor {
        double position = 0;  // in clip samples
        bool seen = false;
    };
    void mixVoice(const AudioSource& s, const AudioSource::Voice& v, Vec3 listener, size_t first, size_t count);
    int rate_;
    void limit(size_t first, size_t count);
    float limiterGain_ = 1, deepestLimitDb_ = 0;
    size_t limited_ = 0;
    double owed_ = 0;  // fractions of a sample carried to the next frame
    std::unordered_map<uint64_t, Cursor> cursors_;
    std::vector<float> out_;
    std::map<std::string, Energy> energy_;
};

}  // namespace dusk
