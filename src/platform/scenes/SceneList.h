#pragma once
// The scenes by position. A load asked for during a frame happens at its end:
// every object not marked persistent goes, the game clock restarts, and the
// builder for the new scene makes its objects.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace dusk {

// A system: a load asked for during a frame happens in its frameEnd phase.
class SceneList final : public System {
public:
    // Makes a scene's objects; returns false (after logging why) when it cannot.
    using Builder = std::function<bool(Engine&, const std::string& name)>;

    explicit SceneList(Engine& engine) : engine_(engine) {}
    void add(int position, std::string name);
    void clear() { scenes_.clear(); }
    void setBuilder(Builder b) { builder_ = std::move(b); }
    // A scene made by code rather than a scene file (the demo scene, test scenes).
    // Takes precedence over the general builder for that name.
    static void registerCodeScene(std::string name, Builder b);

    // Deferred to the end of the frame.
    bool load(int position);
    bool load(std::string_view name);
    // Loads now (start-up, tests). Returns false when the scene is unknown or fails to build.
    bool loadNow(std::string_view name);
    void applyPending();  // the frame loop's step 7
    void frameEnd(Engine&) override { applyPending(); }

    int currentPosition() const { return currentPosition_; }
    const std::string& currentName() const { return currentName_; }
    std::optional<int> positionOf(std::string_view name) const;
    const std::string* nameAt(int position) const;
    size_t count() const { return scenes_.size(); }

private:
    Engine& engine_;
    std::vector<std::pair<int, std::string>> scenes_;
    Builder builder_;
    std::optional<std::string> pending_;
    int currentPosition_ = -1;
    std::string currentName_;
};

}  // namespace dusk
