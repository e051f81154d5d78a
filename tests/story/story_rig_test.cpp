// The rig the story tests share.
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scenes/ArtAssets.h"
#include "story/StoryRig.h"

namespace dusk::test {

void loadStoryAssets() {
    // The static runs its loader once per process, on the first call. A failed load is reported in
    // the test that made that call and is not tried again; later tests then fail in their own
    // lookups below.
    static const bool loaded = [] {
        std::string error;
        const bool ok = loadGameAssets(std::filesystem::path(DUSK_SOURCE_DIR) / "assets", error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)loaded;
}

const AnimatorController* controller(const std::string& name) {
    loadStoryAssets();
    const auto* c = Assets::find<AnimatorController>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

const AudioClip* clip(const std::string& name) {
    loadStoryAssets();
    const auto* c = Assets::find<AudioClip>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void Walker::update() {
    if (!walking) return;
    // The direction is scaled by the frame's delta time, so its length acts as a speed in units
    // per second.
    if (auto* m = getComponent<CharacterMover>()) m->move(direction * engine().time().deltaTime());
}

StoryRig::StoryRig() : prefs(dir.path() / "prefs") {
    loadStoryAssets();
    h.engine->prefs = &prefs;
    // The played list and the master volume belong to AudioSystem, not to the engine, so they are
    // reset here or one test would see another's sounds.
    AudioSystem::clearPlayed();
    AudioSystem::setMasterVolume(1);
    player = make("Player");
    player->tag = "Player";
    // Far enough out that the player starts outside the small triggers placed near the origin.
    player->localPosition = {0, 0, 50};
    mover = player->addComponent<CharacterMover>();
    mover->radius = 0.3f;
    walker = player->addComponent<Walker>();
}

GameObject* StoryRig::make(const std::string& name, GameObject* parent, bool shown) {
    GameObject* o = h.engine->create(name, parent);
    if (!shown) o->setActive(false);
    return o;
}

Animator* StoryRig::animator(const std::string& name, const std::string& controllerName, GameObject* parent) {
    auto* a = make(name, parent)->addComponent<Animator>();
    a->controller = controller(controllerName);
    return a;
}

void StoryRig::teleport(Vec3 where) {
    player->setPosition(where);
    // The frame lets the engine react to the new position before the caller checks anything.
    h.frames(1);
}

void StoryRig::runFor(double seconds) {
    // The microsecond taken off keeps rounding in the summed frame times from adding a frame. The
    // clock must advance for the loop to end.
    const double until = clock() + seconds - 1e-6;
    while (clock() < until) h.frames(1);
}

int StoryRig::logCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : LogSink::lines()) n += l == line;
    return n;
}

bool StoryRig::played(const std::string& clipName) const {
    for (const auto& r : AudioSystem::played())
        if (r.clip == clipName) return true;
    return false;
}

}  // namespace dusk::test
