// The script runner's reach into the audio recorder and the UI.
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/scenes/ScenarioScript.h"
#include "platform/ui/UI.h"

namespace dusk {

ScriptHooks defaultScriptHooks() {
    ScriptHooks h;
    h.soundsPlayed = [] {
        std::vector<PlayedSound> out;
        for (const auto& r : AudioSystem::played()) out.push_back({r.clip, r.volume, r.pitch, r.source, r.time});
        return out;
    };
    h.click = [](const std::string& path) -> std::string {
        const size_t before = LogSink::lines().size();
        if (!UISystem::get()) return "no UI system in this engine";
        if (UISystem::click(path)) return {};
        // The UI says why in the log.
        const auto& lines = LogSink::lines();
        return lines.size() > before ? lines.back() : "the click was refused";
    };
    return h;
}

}  // namespace dusk
