// The script runner's reach into the audio recorder and the UI, in builds that have them.
#include "platform/core/Log.h"
#include "platform/scenes/ScenarioScript.h"

#if __has_include("platform/audio/Audio.h")
#include "platform/audio/Audio.h"
#define DUSK_SCRIPT_AUDIO 1
#endif
#if __has_include("platform/ui/UI.h")
#include "platform/ui/UI.h"
#define DUSK_SCRIPT_UI 1
#endif

namespace dusk {

ScriptHooks defaultScriptHooks() {
    ScriptHooks h;
#ifdef DUSK_SCRIPT_AUDIO
    h.soundsPlayed = [] {
        std::vector<PlayedSound> out;
        for (const auto& r : AudioSystem::played()) out.push_back({r.clip, r.volume, r.pitch, r.source, r.time});
        return out;
    };
#endif
#ifdef DUSK_SCRIPT_UI
    h.click = [](const std::string& path) -> std::string {
        const size_t before = LogSink::lines().size();
        if (!UISystem::get()) return "no UI system in this engine";
        if (UISystem::click(path)) return {};
        // The UI says why in the log.
        const auto& lines = LogSink::lines();
        return lines.size() > before ? lines.back() : "the click was refused";
    };
#endif
    return h;
}

}  // namespace dusk
