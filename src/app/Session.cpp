#include "app/Session.h"

#include <cctype>

#include "platform/scenes/SceneList.h"

namespace dusk {

void registerScenes(SceneList& scenes) {
    scenes.add(0, "Loader");
    scenes.add(1, "MainMenu");
    scenes.add(2, "Game");
    scenes.add(3, "FinalCinematic");
}

std::string canonicalSceneName(const SceneList& scenes, const std::string& wanted) {
    auto fold = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string w = fold(wanted);
    for (int pos = 0; pos < 16; ++pos)
        if (const std::string* n = scenes.nameAt(pos); n && fold(*n) == w) return *n;
    return {};
}

std::unique_ptr<Session> startSession(const AppOptions& options, std::string& error) {
    auto s = std::make_unique<Session>();
    s->prefs = std::make_unique<Prefs>(options.prefsFile.empty() ? Prefs::defaultPath() : std::filesystem::path(options.prefsFile));
    s->engine = std::make_unique<Engine>();
    Engine& e = *s->engine;
    e.prefs = s->prefs.get();
    if (options.seed) e.random().setSeed(*options.seed);
    registerScenes(e.scenes());
    std::string name = options.scene.empty() ? *e.scenes().nameAt(0) : canonicalSceneName(e.scenes(), options.scene);
    if (name.empty()) name = options.scene;  // perhaps a scene made by code ("demo")
    if (!e.scenes().loadNow(name)) {
        error = "scene \"" + name + "\" could not be loaded (scenes: Loader, MainMenu, Game, FinalCinematic)";
        return nullptr;
    }
    return s;
}

}  // namespace dusk
