#pragma once
// Small scenes for the story's behaviours: a harness at one fixed step per
// frame, the game's own art, sounds and animation controllers, a prefs store in
// a temporary folder, and a walkable player.
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Asset.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "support/Harness.h"

namespace dusk::test {

// Loads assets/ once per test program (sprites, clips, animation controllers).
void loadStoryAssets();
const AnimatorController* controller(const std::string& name);
const AudioClip* clip(const std::string& name);

// Walks its object's mover in `direction` while `walking` is set.
class Walker : public Behaviour {
public:
    Vec3 direction{1, 0, 0};
    bool walking = false;
    void update() override;
};

struct StoryRig {
    StoryRig();

    GameObject* make(const std::string& name, GameObject* parent = nullptr, bool shown = true);
    Animator* animator(const std::string& name, const std::string& controllerName, GameObject* parent = nullptr);
    // Puts the player somewhere and lets a step pass, so triggers hear of it.
    void teleport(Vec3 where);
    double clock() const { return h.engine->time().time(); }
    // Runs frame by frame until `seconds` more have passed on the game clock.
    void runFor(double seconds);
    int logCount(const std::string& line) const;
    bool played(const std::string& clipName) const;

    Harness h{0.02};
    TempDir dir;
    Prefs prefs;
    GameObject* player = nullptr;
    CharacterMover* mover = nullptr;
    Walker* walker = nullptr;
};

}  // namespace dusk::test
