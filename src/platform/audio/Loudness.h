#pragma once
// Loudness as players' ears and broadcast meters judge it: K-weighted (a high
// shelf for the head's boost of the treble, a high-pass for the lows the ear
// barely counts), mean power over 400 ms blocks stepped by 100 ms, gated at
// -70 LUFS and then 10 LU below the ungated mean, summed over the channels.
#include <vector>

namespace dusk {

// One second-order filter section, a0 normalised to 1.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};
// The two K-weighting stages at a sample rate.
Biquad kWeightingShelf(double rate);
Biquad kWeightingHighPass(double rate);

struct LoudnessFigures {
    double seconds = 0;
    double integratedLufs = -120;                // gated, over the whole signal
    double maxMomentaryLufs = -120;              // loudest 400 ms block
    double peakDb = -120;                        // loudest sample of any channel, dBFS
    int clipped = 0;                             // samples at or past full scale
    double leftRmsDb = -120, rightRmsDb = -120;  // plain RMS per channel (stereo only)
};

// `samples` interleaved, `channels` 1 or 2 (each counted with weight 1).
LoudnessFigures measureLoudness(const std::vector<float>& samples, int channels, int rate);

}  // namespace dusk
