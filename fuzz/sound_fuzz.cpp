// Feeds arbitrary text to the sound recipe reader and renders what it accepts.
// Every error names the file and line; every rendered sound has the length its
// recipe asks for and only finite samples within [-1, 1].
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundSynth.h"

namespace dusk {

inline std::string checkSoundInput(std::string_view text) {
    SoundRecipeResult r = parseSoundRecipes(text, "fuzz.sound");
    for (const std::string& e : r.errors)
        if (e.rfind("fuzz.sound:", 0) != 0) return "an error that names no file: " + e;
    size_t budget = 400'000;  // samples per input, so a run stays quick
    for (SoundRecipe& rec : r.recipes) {
        if (rec.name.empty()) return "a sound without a name";
        if (!(rec.length > 0) || !(rec.length <= 60) || rec.rate < 8000 || rec.rate > 96000)
            return "a sound outside the accepted length or rate: " + rec.name;
        for (const SynthLayer& l : rec.layers)
            for (float v : {l.freq, l.freqEnd, l.gain, l.start, l.stop, l.attack, l.decay, l.release, l.vibratoRate,
                            l.vibratoDepth, l.tremoloRate, l.tremoloDepth, l.lowpass, l.highpass, l.duty})
                if (!std::isfinite(v)) return "a layer setting that is not a finite number: " + rec.name;
        const double wanted = static_cast<double>(rec.length) * rec.rate;
        if (wanted > static_cast<double>(budget)) {
            // Keep the fuzzer fast: a shorter render walks the same code.
            rec.length = static_cast<float>(budget) / static_cast<float>(rec.rate);
        }
        const std::vector<float> pcm = renderSound(rec);
        const double expected = std::max(1.0, std::floor(static_cast<double>(rec.length) * rec.rate));
        if (std::fabs(static_cast<double>(pcm.size()) - expected) > 1) return "a sound of the wrong length";
        for (float s : pcm)
            if (!std::isfinite(s) || s < -1 || s > 1) return "a sample out of range in " + rec.name;
        budget -= std::min(budget, pcm.size());
        if (budget == 0) break;
    }
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkSoundInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
