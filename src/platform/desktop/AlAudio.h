#pragma once
// Sound through OpenAL Soft: mirrors every AudioSource voice as an AL source.
// Without a device, or after losing it, the game goes on silent (one log
// line) and the device is tried again now and then.
#include <cstdint>
#include <memory>

#include "platform/audio/Audio.h"

namespace dusk::desktop {

// Where the active follow camera stands (sounds are heard there in a scene without a listener).
Vec3 cameraPosition();

class AlAudio final : public AudioBackend {
public:
    AlAudio();
    ~AlAudio() override;
    // Never fails: false only means silent for now.
    bool open();
    bool isOpen() const;
    void frame(AudioSystem& audio) override;
    // Seconds between attempts to reopen a missing device.
    static constexpr double kRetrySeconds = 5.0;
    // The mix-ahead asked of the device: about 30 ms (33 updates a second).
    static constexpr int kRefreshHz = 33;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dusk::desktop
