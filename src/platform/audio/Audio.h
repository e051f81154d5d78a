#pragma once
// Sound: named clips, sources on scene objects, and the audio system with the
// master volume and the global pause. Audio keeps real (unscaled) time: the
// game's pause stops sources through setPaused, not through the time scale.
//
// Headless, nothing is heard but everything is kept: a clip ends after
// length / |pitch| seconds (a looping one never does) and every start is
// recorded, so a test can ask what played, how loud, at which pitch.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace dusk {

class AudioClip final : public Asset {
public:
    static constexpr AssetKind assetKind = AssetKind::Clip;
    AudioClip(std::string name, float length, int sampleRate = 44100, std::vector<float> samples = {})
        : Asset(std::move(name)), length(length), sampleRate(sampleRate), samples(std::move(samples)) {}
    AssetKind kind() const override { return assetKind; }

    float length = 0;  // seconds
    int sampleRate = 44100;
    std::vector<float> samples;  // mono PCM in [-1, 1]

    // The registered silent stand-in "placeholder" (never null).
    static const AudioClip* placeholder();
};

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed
    bool loop = false;
    bool playOnAwake = false;
    // Keeps playing (and may start) while the game's audio is paused.
    bool ignoreListenerPause = false;
    bool spatial = false;  // positional, from the object's position
    float minDistance = 1, maxDistance = 25;

    // Starts `clip` from the beginning (one-shots keep playing).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays a clip over whatever this source plays, at volume * volumeScale.
    void playOneShot(const AudioClip* oneShot, float volumeScale = 1);
    // Something is playing: the clip or a one-shot, not paused by pause(), not ended.
    // (A source held by the global pause still counts as playing.)
    bool isPlaying() const;
    bool clipPlaying() const { return main_.active && !paused_; }
    bool isPaused() const { return paused_; }
    // Playback position of the main clip, seconds into the clip.
    float time() const { return static_cast<float>(main_.position); }
    Vec3 position() const;

    // One clip being played; the desktop backend mirrors these by id.
    struct Voice {
        uint64_t id = 0;
        const AudioClip* clip = nullptr;
        float volumeScale = 1;
        double position = 0;  // seconds into the clip
        bool oneShot = false;
        bool active = false;
        bool fresh = true;  // started this frame: time starts counting next frame
    };
    const Voice& mainVoice() const { return main_; }
    const std::vector<Voice>& oneShots() const { return oneShots_; }
    // Held back by the global pause right now.
    bool heldByGlobalPause() const;

    void reflect(FieldVisitor& v) override;
    // "isPlaying", "isPaused".
    void inspect(FieldVisitor& v) override;
    // Advances playback by real seconds (the audio system calls it).
    void advance(double seconds);

protected:
    void onAttach() override;
    void onDetach() override;
    void onEnable() override;
    void onDisable() override;

private:
    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

// Filled in by the desktop backend; called once per frame after headless bookkeeping.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void frame(class AudioSystem& audio) = 0;
};

// Where sounds are heard from: the first shown, enabled listener (scene data puts
// it on the player or the camera rig). Without one, the active follow camera.
class AudioListener : public Component {
public:
    // The position sounds are heard at now, if the scene has a listener.
    static std::optional<Vec3> current();

protected:
    void onAttach() override;
    void onDetach() override;
};

class AudioSystem : public System {
public:
    struct PlayRecord {
        std::string clip;  // clip name
        float volume;      // source volume times the one-shot scale (master not applied)
        float pitch;
        std::string source;  // path of the source's object
        double time;         // game clock
        bool oneShot;
    };

    // Through the current engine.
    static AudioSystem* get();
    // The latest plays, oldest first: at most kMaxPlayRecords (the oldest half goes when full).
    static const std::vector<PlayRecord>& played();
    static constexpr size_t kMaxPlayRecords = 16384;
    static void clearPlayed();
    static float masterVolume();
    static void setMasterVolume(float v);  // clamped to 0..1
    // Pauses every source except those with ignoreListenerPause.
    static void setPaused(bool paused);
    static bool paused();
    // Loudness a source is heard at: its volume times the master volume, 0 while held by the pause.
    static float effectiveVolume(const AudioSource& s, float volumeScale = 1);
    static void setBackend(AudioBackend* backend);
    static AudioBackend* backend();

    void late(Engine& e) override;
    void record(const AudioSource& s, const AudioClip& clip, float volumeScale, bool oneShot);

    float master = 1;
    bool globalPause = false;
    std::vector<PlayRecord> records;
};

}  // namespace dusk
