/*
 * Sets up what a run needs and saves its settings at the end. startSession creates the prefs and
 * the engine, loads the art, fills the scene list, applies an ads file if one is named, and loads
 * one scene. A step that fails puts its reason in `error` and returns null, which also frees the
 * half-built session. The order matters: the scene list must be filled before a name is looked up
 * in it, and the scene builder installed before a scene loads.
 */
#include "app/Session.h"

#include <cctype>
#include <cstdio>

#include "platform/ads/AdSdk.h"
#include "platform/core/ReadFile.h"
#include "platform/scenes/ArtAssets.h"
#include "platform/scenes/SceneFile.h"
#include "platform/scenes/SceneList.h"

namespace dusk {

void registerScenes(SceneList& scenes) {
    scenes.add(0, "Loader");
    scenes.add(1, "MainMenu");
    scenes.add(2, "Game");
    scenes.add(3, "FinalCinematic");
}

// Folds both sides the same way, so "final-cinematic" and "Final Cinematic" both give
// "FinalCinematic". Positions 0 to 999 are tried in order: gaps are skipped, the lowest match
// wins, and no match gives an empty string.
std::string canonicalSceneName(const SceneList& scenes, const std::string& wanted) {
    auto fold = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string w = fold(wanted);
    for (int pos = 0; pos < 1000; ++pos)
        if (const std::string* n = scenes.nameAt(pos); n && fold(*n) == w) return *n;
    return {};
}

std::unique_ptr<Session> startSession(const AppOptions& options, std::string& error,
                                      const std::function<void(Session&)>& beforeLoad) {
    auto s = std::make_unique<Session>();
    s->prefs = std::make_unique<Prefs>(options.prefsFile.empty() ? Prefs::defaultPath()
                                                                 : std::filesystem::path(options.prefsFile));
    s->engine = std::make_unique<Engine>();
    Engine& e = *s->engine;
    // The engine only borrows the store that the session owns, so code that replaces s->prefs must
    // set this pointer again.
    e.prefs = s->prefs.get();
    if (options.seed) e.random().setSeed(*options.seed);
    const std::filesystem::path assets = assetsDir();
    // Our art, sounds and animations are made before any scene asks for them.
    if (!loadGameAssets(assets, error)) return nullptr;
    const std::filesystem::path list = assets / "scenes" / "list.json";
    std::error_code ec;
    // With an error code passed in, exists() does not throw; a failed check reads as "not there"
    // and the built-in list is used. A list that exists but cannot be read stops the start
    // instead.
    if (std::filesystem::exists(list, ec)) {
        if (!readSceneList(list, e.scenes(), error)) return nullptr;
    } else {
        registerScenes(e.scenes());
    }
    if (!options.adsConfig.empty()) {
        // Asked for by name: a file that cannot be used is an error, not ads quietly off.
        std::string text, why;
        if (readFileText(options.adsConfig, text, why, 1 << 20) != ReadResult::Ok) {
            error = "cannot read the ads configuration " + options.adsConfig + ": " + why;
            return nullptr;
        }
        AdConfig config;
        if (!AdConfig::parse(text, config, why)) {
            error = options.adsConfig + ": " + why;
            return nullptr;
        }
        if (AdSdk* ads = e.system<AdSdk>()) ads->configure(config);
    }
    if (beforeLoad) beforeLoad(*s);
    // The callback holds its own share of the vector, so scene loads later in the run can still
    // add to it.
    auto errors = s->sceneErrors;
    installSceneFileBuilder(e.scenes(), assets, [errors](const std::string& message) { errors->push_back(message); });
    const std::string* first = e.scenes().nameAt(0);
    // Position 0 is needed only when no scene was asked for by name.
    if (options.scene.empty() && !first) {
        error = "the scene list has no scene at position 0";
        return nullptr;
    }
    std::string name = options.scene.empty() ? *first : canonicalSceneName(e.scenes(), options.scene);
    if (name.empty()) name = options.scene;  // perhaps a scene made by code ("demo")
    if (!e.scenes().loadNow(name)) {
        // A recorded scene error means the scene's data was bad; with none recorded, the message
        // lists the known names instead.
        if (!s->sceneErrors->empty()) {
            error = "scene \"" + name + "\" has bad data (the log line above says where)";
        } else {
            std::string known;
            for (int pos = 0; pos < 1000; ++pos)
                if (const std::string* n = e.scenes().nameAt(pos)) known += (known.empty() ? "" : ", ") + *n;
            error = "scene \"" + name + "\" could not be loaded (scenes: " + known + ")";
        }
        return nullptr;
    }
    return s;
}

bool saveAtExit(Session& session) {
    if (session.prefs->save()) return true;
    std::fprintf(stderr,
                 "dusk-acre: the settings of this run could not be saved to %s (the line above says why); "
                 "the file keeps its earlier values and this run's are lost\n",
                 session.prefs->path().c_str());
    return false;
}

}  // namespace dusk
