/*
 * Measures the perceived loudness of interleaved samples, together with peak, clipping and stereo
 * RMS. Each channel runs through the shelf and then the high-pass, and the squared result is
 * gathered into 100 ms steps. Those steps are joined into overlapping blocks, whose powers are
 * averaged twice, the second time with a gate set from the first average. Figures that cannot be
 * worked out keep their -120 defaults.
 */
#include "platform/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dusk {
namespace {
// Silence would give minus infinity. The floor joins the curve without a jump, as an amplitude of
// 1e-6 is exactly -120 dB.
double toDb(double amplitude) { return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0; }
// Mean square of the K-weighted signal to LUFS.
double powerToLufs(double power) { return power > 1e-12 ? -0.691 + 10.0 * std::log10(power) : -120.0; }

// The last two inputs and outputs of one filter on one channel. Sharing a state between channels
// or stages would mix their histories.
struct FilterState {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(const Biquad& f, double x) {
        const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
}  // namespace

// The analogue shelf (+4 dB above about 1.7 kHz) through the bilinear transform, so any rate gets it.
Biquad kWeightingShelf(double rate) {
    constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the bilinear transform's frequency warping, so the corner lands on
    // f0 at the given rate; at 48000 Hz k is about 0.1105.
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Low frequencies keep a gain of 1 and the top reaches vh, about 1.585.
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// A second-order high-pass at about 38 Hz.
Biquad kWeightingHighPass(double rate) {
    constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to 0, so a constant offset in the signal dies out.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

LoudnessFigures measureLoudness(const std::vector<float>& samples, int channels, int rate) {
    LoudnessFigures f;
    if (channels < 1 || rate <= 0) return f;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    f.seconds = static_cast<double>(frames) / rate;
    const Biquad shelf = kWeightingShelf(rate), highPass = kWeightingHighPass(rate);
    // K-weighted power of each 100 ms step, summed over the channels.
    const size_t stepFrames = static_cast<size_t>(rate) / 10;
    std::vector<double> stepPower;
    std::vector<FilterState> s1(static_cast<size_t>(channels)), s2(static_cast<size_t>(channels));
    double peak = 0, sumL = 0, sumR = 0, acc = 0;
    size_t inStep = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int ch = 0; ch < channels; ++ch) {
            const double x = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(ch)];
            peak = std::max(peak, std::fabs(x));
            // Counted per channel: a stereo frame with both sides at full scale adds 2.
            if (std::fabs(x) >= 1.0) ++f.clipped;
            if (ch == 0) sumL += x * x;
            if (ch == 1) sumR += x * x;
            const double y = s2[static_cast<size_t>(ch)].run(highPass, s1[static_cast<size_t>(ch)].run(shelf, x));
            acc += y * y;
        }
        // The power is divided by frames, not by samples, so one tone in both channels reads about
        // 3 dB above the same tone in one. A last step shorter than 100 ms is dropped.
        if (++inStep == stepFrames) {
            stepPower.push_back(acc / static_cast<double>(stepFrames));
            acc = 0;
            inStep = 0;
        }
    }
    f.peakDb = toDb(peak);
    if (frames > 0 && channels == 2) {
        f.leftRmsDb = toDb(std::sqrt(sumL / static_cast<double>(frames)));
        f.rightRmsDb = toDb(std::sqrt(sumR / static_cast<double>(frames)));
    }
    // 400 ms blocks overlapping by 75%.
    std::vector<double> blocks;
    // One second has 10 steps and gives 7 blocks. Under 400 ms there are none, and only the peak,
    // clipping and RMS figures are filled in.
    for (size_t i = 0; i + 4 <= stepPower.size(); ++i)
        blocks.push_back((stepPower[i] + stepPower[i + 1] + stepPower[i + 2] + stepPower[i + 3]) / 4.0);
    if (blocks.empty()) return f;
    for (double b : blocks) f.maxMomentaryLufs = std::max(f.maxMomentaryLufs, powerToLufs(b));
    // Averages power, not decibels, over the blocks above the gate; 0 means that none passed.
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        size_t n = 0;
        for (double b : blocks)
            if (powerToLufs(b) > gateLufs) {
                sum += b;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) return f;
    // The second gate follows the signal: a first mean of -20 LUFS leaves out blocks at or below
    // -30, so quiet gaps do not pull the result down.
    f.integratedLufs = powerToLufs(gatedMean(powerToLufs(ungated) - 10.0));
    return f;
}

}  // namespace dusk
