/*
 * Reads sound recipes from line-based text and renders a recipe into mono samples. Parsing
 * collects recipes and error messages side by side, so a bad line is reported and the lines after
 * it are still read. Rendering adds the layers into one buffer, each passing through its wave,
 * low-pass, high-pass and envelope in that order, and scales the sum down if it goes beyond full
 * scale.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dusk {
namespace {
constexpr float kTau = 6.28318530718f;

// Carriage returns count as blanks, so text with Windows line ends splits into the same words.
std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be a number: "1.5x" fails because parsing stops at the x. strtof also
    // accepts "inf" and "nan" and overflows to infinity, which the last test rejects. The output
    // is written even on failure.
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Parses "layer WAVE key value..." into `l`; returns an error text or "".
std::string parseLayer(const std::vector<std::string>& w, SynthLayer& l) {
    if (w.size() < 2) return "\"layer\" needs a wave";
    const std::string& wave = w[1];
    if (wave == "sine")
        l.wave = SynthLayer::Wave::Sine;
    else if (wave == "square")
        l.wave = SynthLayer::Wave::Square;
    else if (wave == "saw")
        l.wave = SynthLayer::Wave::Saw;
    else if (wave == "triangle")
        l.wave = SynthLayer::Wave::Triangle;
    else if (wave == "noise")
        l.wave = SynthLayer::Wave::Noise;
    else
        return "unknown wave \"" + wave + "\"";
    // The loop has no step of its own; each branch moves i past the words it used. In "layer sine
    // freq 440 to 220" i goes from 2 to 4 after the number and to 6 after the glide.
    for (size_t i = 2; i < w.size();) {
        const std::string& key = w[i];
        auto num = [&](size_t k, float& out) { return k < w.size() && toFloat(w[k], out); };
        float a = 0, b = 0;
        if (key == "vibrato" || key == "tremolo") {
            if (!num(i + 1, a) || !num(i + 2, b)) return "\"" + key + "\" needs a rate and a depth";
            (key == "vibrato" ? l.vibratoRate : l.tremoloRate) = a;
            (key == "vibrato" ? l.vibratoDepth : l.tremoloDepth) = b;
            i += 3;
            continue;
        }
        // The number is checked before the key is known, so an unknown key with no number after it
        // is reported as needing one.
        if (!num(i + 1, a)) return "\"" + key + "\" needs a number";
        i += 2;
        if (key == "freq") {
            l.freq = a;
            if (i + 1 < w.size() && w[i] == "to") {
                if (!num(i + 1, b)) return "\"to\" needs a number";
                l.freqEnd = b;
                i += 2;
            }
        } else if (key == "gain")
            l.gain = a;
        else if (key == "start")
            l.start = a;
        else if (key == "stop")
            l.stop = a;
        else if (key == "attack")
            l.attack = std::max(0.0f, a);
        else if (key == "decay")
            l.decay = std::max(0.0f, a);
        else if (key == "release")
            l.release = std::max(0.0f, a);
        else if (key == "lowpass")
            l.lowpass = std::max(0.0f, a);
        else if (key == "highpass")
            l.highpass = std::max(0.0f, a);
        else if (key == "duty")
            l.duty = std::clamp(a, 0.01f, 0.99f);
        else if (key == "seed")
            l.seed = static_cast<uint32_t>(std::max(1.0f, a));
        else
            return "unknown layer setting \"" + key + "\"";
    }
    // The glide in renderSound divides by freq. Noise is exempt because its samples do not depend
    // on the phase.
    if (l.freq <= 0 && l.wave != SynthLayer::Wave::Noise) return "freq must be positive";
    return "";
}
}  // namespace

SoundRecipeResult parseSoundRecipes(std::string_view text, std::string_view fileName) {
    SoundRecipeResult r;
    SoundRecipe* cur = nullptr;
    int lineNo = 0;
    auto error = [&](const std::string& what) {
        r.errors.push_back(std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        // Without a newline the view runs to the end of the text, so an unterminated last line is
        // still read.
        std::string_view line = text.substr(0, nl);
        // The npos case needs its own branch: npos + 1 wraps to 0 and the same text would be read
        // forever.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        auto w = words(line);
        // A # starts a comment only as the first character of a line's first word; after a setting
        // it is read as part of that line.
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "sound") {
            if (w.size() != 2) {
                error("\"sound\" needs one name");
                // Lines under a bad heading must not land in the previous sound; until the next
                // good heading they are reported as outside a sound.
                cur = nullptr;
                continue;
            }
            r.recipes.push_back({});
            // Adding a recipe may move the whole vector, so the pointer is taken anew after each
            // push.
            cur = &r.recipes.back();
            cur->name = w[1];
            continue;
        }
        if (!cur) {
            error("\"" + w[0] + "\" outside a sound");
            continue;
        }
        float v = 0;
        // A value out of range fails its condition and falls through to the final "unexpected"
        // error, leaving the default or earlier value in place.
        if (w[0] == "length" && w.size() == 2 && toFloat(w[1], v) && v > 0 && v <= 60)
            cur->length = v;
        else if (w[0] == "rate" && w.size() == 2 && toFloat(w[1], v) && v >= 8000 && v <= 96000)
            cur->rate = static_cast<int>(v);
        else if (w[0] == "loop" && w.size() == 1)
            cur->loop = true;
        else if (w[0] == "layer") {
            // Parsed into a local first, so a layer that fails halfway never reaches the recipe.
            SynthLayer l;
            std::string e = parseLayer(w, l);
            if (e.empty())
                cur->layers.push_back(l);
            else
                error(e);
        } else
            error("unexpected \"" + std::string(line) + "\"");
    }
    return r;
}

// What this produces is cached on disk by recipe (ArtAssets.cpp): a change to it bumps kSynthVersion there.
std::vector<float> renderSound(const SoundRecipe& recipe) {
    // At least one sample, however short the recipe; 0.5 s at 44100 Hz gives 22050.
    const size_t n = static_cast<size_t>(std::max(1.0f, recipe.length * recipe.rate));
    std::vector<float> out(n, 0.0f);
    const float dt = 1.0f / recipe.rate;
    for (const SynthLayer& l : recipe.layers) {
        // A negative stop means the end of the sound, and a later one is cut to it.
        const float stop = l.stop < 0 ? recipe.length : std::min(l.stop, recipe.length);
        const float span = stop - l.start;
        // Skips layers with no time to play, and keeps the glide below from dividing by a zero
        // span.
        if (span <= 0) continue;
        float phase = 0, lp = 0, hpIn = 0, hpOut = 0;
        // The generator starts anew for each layer from its seed alone, so the same recipe gives
        // the same noise on each render.
        uint32_t rng = l.seed * 2654435761u + 1;
        // One-pole smoothing factor: 1000 Hz at a rate of 44100 gives about 0.13. With the filter
        // off it is 1, and the sample passes unchanged.
        const float lpA = l.lowpass > 0 ? 1 - std::exp(-kTau * l.lowpass * dt) : 1;
        const float hpA = l.highpass > 0 ? 1 / (1 + kTau * l.highpass * dt) : 0;
        const size_t first = static_cast<size_t>(l.start * recipe.rate);
        const size_t last = std::min(n, static_cast<size_t>(stop * recipe.rate));
        for (size_t i = first; i < last; ++i) {
            const float t = i * dt - l.start;  // time inside the layer
            float f = l.freq;
            // Glides by equal ratios in equal times, so the pitch seems to move evenly: from 440
            // to 110 the middle is 220, not 275. An end frequency of zero or less means no glide.
            if (l.freqEnd > 0) f = l.freq * std::pow(l.freqEnd / l.freq, t / span);
            if (l.vibratoRate > 0) f *= 1 + l.vibratoDepth * std::sin(kTau * l.vibratoRate * t);
            // The phase is summed step by step, because frequency times t would jump whenever a
            // glide or vibrato changes the frequency. Wrapping keeps it in the 0 to 1 range the
            // wave formulas expect.
            phase += f * dt;
            phase -= std::floor(phase);
            float s = 0;
            switch (l.wave) {
                case SynthLayer::Wave::Sine:
                    s = std::sin(kTau * phase);
                    break;
                case SynthLayer::Wave::Square:
                    s = phase < l.duty ? 1.0f : -1.0f;
                    break;
                case SynthLayer::Wave::Saw:
                    s = 2 * phase - 1;
                    break;
                case SynthLayer::Wave::Triangle:
                    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
                    s = 1 - 4 * std::fabs(phase - 0.5f);
                    break;
                case SynthLayer::Wave::Noise:
                    // A xorshift step per sample; the result is then scaled from the 32-bit range
                    // to -1..1.
                    rng ^= rng << 13;
                    rng ^= rng >> 17;
                    rng ^= rng << 5;
                    s = (rng / 4294967295.0f) * 2 - 1;
                    break;
            }
            lp += lpA * (s - lp);
            s = lp;
            if (l.highpass > 0) {
                // Uses the previous input, so hpIn may be updated only after this line.
                hpOut = hpA * (hpOut + s - hpIn);
                hpIn = s;
                s = hpOut;
            }
            float env = 1;
            if (l.attack > 0 && t < l.attack) env = t / l.attack;
            // Decay is a time constant counted from the layer's start, not from the end of the
            // attack: at t = decay about 37% is left.
            if (l.decay > 0) env *= std::exp(-t / l.decay);
            const float left = span - t;
            // A straight fade that reaches 0 at the layer's end: with a span of 1 s and a release
            // of 0.2, the factor at 0.9 s is 0.5.
            if (l.release > 0 && left < l.release) env *= std::max(0.0f, left / l.release);
            // Tremolo only lowers the level: a depth of 0.4 swings it between 0.6 and 1.
            if (l.tremoloRate > 0) env *= 1 - l.tremoloDepth * 0.5f * (1 + std::sin(kTau * l.tremoloRate * t));
            out[i] += s * env * l.gain;
        }
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Quieter sounds keep their level. A peak of 2 gives a factor of 0.49 and ends at 0.98;
    // scaling the finished sum keeps the balance between layers.
    if (peak > 1) {
        const float k = 0.98f / peak;
        for (float& s : out) s *= k;
    }
    return out;
}

}  // namespace dusk
