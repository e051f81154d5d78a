#pragma once
// Our sounds are small recipes rendered to PCM at start-up:
//
//   sound crow_caw            # begins a sound; settings and layers follow until the next "sound"
//   length 0.5                # seconds
//   rate 22050                # samples per second (default 22050)
//   loop                      # a loop (ambience); only recorded, the player decides
//   layer saw freq 520 to 340 gain 0.4 attack 0.01 decay 0.25 release 0.05 lowpass 2400
//   layer noise gain 0.1 start 0.05 stop 0.3 highpass 1500
//
// Layer waves: sine, square, saw, triangle, noise. Keys (all optional):
// freq F [to F2] (exponential glide over the layer), gain, start/stop (seconds),
// attack (linear rise), decay (exponential fall time constant, 0 = none),
// release (linear fall before stop), vibrato RATE DEPTH (depth as a fraction
// of the frequency), tremolo RATE DEPTH, lowpass/highpass cut-off in Hz (one pole),
// duty (square), seed (noise).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

struct SynthLayer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise } wave = Wave::Sine;
    float freq = 440, freqEnd = -1;  // < 0: no glide
    float gain = 0.5f;
    float start = 0, stop = -1;  // < 0: the sound's end
    float attack = 0.005f, decay = 0, release = 0.01f;
    float vibratoRate = 0, vibratoDepth = 0, tremoloRate = 0, tremoloDepth = 0;
    float lowpass = 0, highpass = 0;
    float duty = 0.5f;
    uint32_t seed = 1;
};

struct SoundRecipe {
    std::string name;
    float length = 1;
    int rate = 22050;
    bool loop = false;
    std::vector<SynthLayer> layers;
};

struct SoundRecipeResult {
    std::vector<SoundRecipe> recipes;
    std::vector<std::string> errors;
};

SoundRecipeResult parseSoundRecipes(std::string_view text, std::string_view fileName = "sounds");
// Mono samples in [-1, 1]; a peak above 1 is scaled down to 0.98 rather than clipped.
std::vector<float> renderSound(const SoundRecipe& recipe);

}  // namespace dusk
