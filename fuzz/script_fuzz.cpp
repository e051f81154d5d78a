// Feeds arbitrary text to the scenario script reader. It must never crash, must
// name the file and line of every refusal, and the steps of a script it accepts
// come out in time order with finite times.
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenes/ScenarioScript.h"

namespace dusk {

// Empty when every property held, else which one broke.
inline std::string checkScriptInput(std::string_view text) {
    std::vector<std::string> errors;
    const auto script = parseScript(text, "fuzz.script", errors);
    for (const std::string& e : errors)
        if (e.rfind("fuzz.script:", 0) != 0) return "an error that names no file: " + e;
    if (!script) return errors.empty() ? "refused without a message" : "";
    if (!errors.empty()) return "accepted with errors: " + errors.front();
    for (size_t i = 0; i < script->steps.size(); ++i) {
        const ScriptStep& s = script->steps[i];
        if (!std::isfinite(s.at) || s.at < 0) return "a step at a time that cannot come: " + s.text;
        if (i > 0) {
            const ScriptStep& before = script->steps[i - 1];
            if (before.at > s.at || (before.at == s.at && before.line > s.line)) return "steps out of order";
        }
    }
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkScriptInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
