// Feeds arbitrary text to the animation controller reader. A refusal says why
// and names the file; an accepted controller only refers to states and
// parameters it has, with keys and events in time order and finite numbers.
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace dusk {

inline std::string checkAnimInput(std::string_view text) {
    std::string error;
    const auto c = AnimatorController::fromJson(text, "fuzz", "fuzz.json", error);
    if (!c) {
        if (error.empty()) return "refused without a message";
        if (error.find("fuzz.json") == std::string::npos) return "an error that names no file: " + error;
        return {};
    }
    if (!error.empty()) return "accepted with an error: " + error;
    const int states = static_cast<int>(c->states.size());
    const int params = static_cast<int>(c->parameters.size());
    if (states == 0 || c->defaultState < 0 || c->defaultState >= states) return "no valid default state";
    for (const auto& s : c->states) {
        if (!std::isfinite(s.length) || s.length < 0 || !std::isfinite(s.speed) || !std::isfinite(s.frameRate))
            return "a state with an unusable length, speed or frame rate: " + s.name;
        if (s.speedParameter >= params) return "a speed parameter that does not exist: " + s.name;
        for (size_t i = 1; i < s.events.size(); ++i)
            if (s.events[i - 1].time > s.events[i].time) return "events out of order: " + s.name;
        for (const auto& t : s.tracks) {
            for (size_t i = 1; i < t.keys.size(); ++i)
                if (t.keys[i - 1].time > t.keys[i].time) return "keys out of order: " + s.name;
            for (const auto& k : t.keys)
                for (float v : k.value)
                    if (!std::isfinite(v) || !std::isfinite(k.time)) return "a key that is not finite: " + s.name;
        }
    }
    for (const auto& t : c->transitions) {
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states) return "a transition to nowhere";
        if (!std::isfinite(t.exitTime)) return "an exit time that is not finite";
        for (const auto& cond : t.conditions)
            if (cond.parameter < 0 || cond.parameter >= params) return "a condition on a missing parameter";
    }
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkAnimInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
