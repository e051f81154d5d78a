/*
 * Keeps a table of scene names by position and carries out the change from one scene to the next.
 * Both load() forms only check the request and store a name, so a later request in the same frame
 * replaces an earlier one. applyPending(), called from frameEnd(), hands that name to loadNow(),
 * which saves the prefs, unloads the old objects, records the new scene and runs its builder. Code
 * scenes sit in one table shared by all SceneList objects.
 */
#include "platform/scenes/SceneList.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace dusk {

namespace {
// A function-local static exists from its first use on, so scenes may register during static
// initialisation in whatever order files start. std::less<> allows lookup by string_view.
std::map<std::string, SceneList::Builder, std::less<>>& codeScenes() {
    static std::map<std::string, SceneList::Builder, std::less<>> m;
    return m;
}
}  // namespace

void SceneList::add(int position, std::string name) {
    for (auto& s : scenes_)
        if (s.first == position) {
            s.second = std::move(name);
            return;
        }
    scenes_.emplace_back(position, std::move(name));
}

std::optional<int> SceneList::positionOf(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.second == name) return s.first;
    return std::nullopt;
}

const std::string* SceneList::nameAt(int position) const {
    for (auto& s : scenes_)
        if (s.first == position) return &s.second;
    return nullptr;
}

bool SceneList::load(int position) {
    const std::string* name = nameAt(position);
    if (!name) {
        log("no scene at position " + std::to_string(position));
        return false;
    }
    pending_ = *name;
    return true;
}

bool SceneList::load(std::string_view name) {
    if (!positionOf(name) && !codeScenes().count(name)) {
        log("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    pending_ = std::string(name);
    return true;
}

void SceneList::applyPending() {
    if (!pending_) return;
    // Taken out and cleared before loading, so a load() the builder asks for stays pending for the
    // next frame end.
    std::string name = std::move(*pending_);
    pending_.reset();
    loadNow(name);
}

void SceneList::registerCodeScene(std::string name, Builder b) { codeScenes()[std::move(name)] = std::move(b); }

bool SceneList::loadNow(std::string_view name) {
    auto pos = positionOf(name);
    if (!pos && codeScenes().count(name)) pos = -1;  // code scenes need no place in the list
    if (!pos) {
        log("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    // What outlives a run is on disk before the next scene starts.
    if (engine_.prefs) engine_.prefs->save();
    // Unknown names have returned by now, leaving the running scene alone. From here the old
    // objects are gone, even if the builder then fails.
    engine_.unloadSceneObjects();
    currentPosition_ = *pos;
    currentName_ = std::string(name);
    if (auto it = codeScenes().find(currentName_); it != codeScenes().end()) return it->second(engine_, currentName_);
    if (!builder_) return true;
    return builder_(engine_, currentName_);
}

// Last: a load replaces the objects every other system has just served.
static const SystemRegistrar<SceneList> sceneListSystemReg("scenes", 1000000);

SceneList& Engine::scenes() { return *system<SceneList>(); }

}  // namespace dusk
