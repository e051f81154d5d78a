#pragma once
// What every way of running the game sets up: the engine, the prefs store,
// the seed and the scene list, with the first scene loaded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace dusk {

struct Session {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Prefs> prefs;
    // Every scene file that failed to load during the session, as its message.
    std::shared_ptr<std::vector<std::string>> sceneErrors = std::make_shared<std::vector<std::string>>();
};

// The four scenes by position, for when assets/scenes/list.json is missing.
void registerScenes(SceneList& scenes);
// Finds a scene by name, ignoring case, spaces, '-' and '_' ("main menu" = "MainMenu").
std::string canonicalSceneName(const SceneList& scenes, const std::string& wanted);

// Builds the session and loads the wanted scene (or the first). On failure
// fills `error` and returns null.
// `beforeLoad` runs once the engine and prefs exist, before the first scene loads
// (a script's prefs).
std::unique_ptr<Session> startSession(const AppOptions& options, std::string& error,
                                      const std::function<void(Session&)>& beforeLoad = {});

// The exit code for a run whose last save of the prefs store failed.
constexpr int kExitSaveFailed = 3;
// The last save of a run. When it fails, says on standard error where the
// values are (this run's only in memory, the store keeping its earlier ones)
// and returns false.
bool saveAtExit(Session& session);

}  // namespace dusk
