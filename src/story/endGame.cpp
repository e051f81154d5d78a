#include "story/endGame.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "player/playerController.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
constexpr double fadeStartsAfter = 1.25;
constexpr float fadeSeconds = 2.5f;
constexpr double nextSceneAfterFade = 2.6;
constexpr double volumeStepEvery = 0.2;
}  // namespace

void endGame::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("door", door);
    v("blackScreenObj", blackScreenObj);
    v("blackScreen", blackScreen);
    v("doorCollider", doorCollider);
    v("soundFadeOut", soundFadeOut);
    v("playerController", playerController);
}

void endGame::start() { blackScreen->setAlpha(0); }

void endGame::update() {
    if (!soundFadeOut) return;
    soundFadeOut = false;
    startSequence(volumeStepDown());
}

Sequence endGame::volumeStepDown() {
    co_await wait(volumeStepEvery);
    AudioSystem::setMasterVolume(AudioSystem::masterVolume() - volumeStep);
    if (AudioSystem::masterVolume() > 0) soundFadeOut = true;
}

void endGame::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "Player") return;
    // A player already caught does not escape by falling into the boat.
    if (playerController->isDead) return;
    door->play("boatCloseDoor");
    setShown(blackScreenObj, true);
    setShown(doorCollider, true);
    playerController->playerSurvived();
    // Aboard, the player is out of every monster's reach for the fade: the door collider would
    // push them back onto the shore, where a catch would end an escaped run in a death as well.
    playerController->canMove = false;
    startSequence(outOfReach(Ref<Collider>(&other)));
    startSequence(leave());
}

// A frame later, once this contact's other handlers (the boat's axis) have heard of the boarding.
Sequence endGame::outOfReach(Ref<Collider> body) {
    co_await nextFrame();
    if (body) body->setEnabled(false);
}

Sequence endGame::leave() {
    co_await wait(fadeStartsAfter);
    soundFadeOut = true;
    blackScreen->crossFadeAlpha(1, fadeSeconds);
    co_await wait(nextSceneAfterFade);
    SceneList& scenes = Engine::current().scenes();
    scenes.load(scenes.currentPosition() + 1);
}

static const TypeRegistrar<endGame> regEndGame("endGame");

}  // namespace dusk
