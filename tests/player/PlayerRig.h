#pragma once
// A small game scene built in code: the player with its mover, sprite, walk
// animator, dust and stamina bar; the game manager with the money record; the
// pause handler; the game-over texts; a follow camera with an impulse source.
#include <functional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"
#include "player/pauseGame.h"
#include "player/playerController.h"
#include "support/Harness.h"
#include "support/TestAssets.h"

namespace dusk::test {

const AnimatorController* playerAnimatorController();

struct PlayerRig {
    explicit PlayerRig(double frameTime = 0.02);

    // Runs one frame at a time until `seconds` have passed, calling `each` after every frame.
    void runWatching(double seconds, const std::function<void()>& each);
    double clock() const { return h.engine->time().time(); }

    Harness h;
    GameObject* player = nullptr;
    GameObject* sprite = nullptr;
    playerController* pc = nullptr;
    CharacterMover* mover = nullptr;
    Animator* anim = nullptr;
    ParticleEffect* dust = nullptr;
    Image* bar = nullptr;

    GameObject* manager = nullptr;
    moneyCount* money = nullptr;
    pauseGame* pause = nullptr;
    shopManager* shop = nullptr;
    closet* wardrobe = nullptr;
    recycler* recycling = nullptr;
    GameObject* pauseMenu = nullptr;
    GameObject* menuFirstButton = nullptr;
    AudioSource* openPause = nullptr;
    AudioSource* closePause = nullptr;

    Text* moneyText = nullptr;
    Text* timeText = nullptr;
    GameObject* cameraObject = nullptr;
    FollowCamera* camera = nullptr;
    ImpulseSource* impulse = nullptr;
};

}  // namespace dusk::test
