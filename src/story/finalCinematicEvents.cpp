/*
 * Fills in the totals of the finished run and leads back to the main menu. start() reads the
 * stored texts and launches panel(), which shows the result panel, moves the selection to the menu
 * button and later brings up the pointer. The "MainMenu" operation starts the exit and, after a
 * pause, toMainMenu() loads a scene counted back from the current one.
 */
#include "story/finalCinematicEvents.h"

#include "input/PointerModes.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneList.h"
#include "platform/ui/UI.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
// The waits add up: the panel shows 5 s after start, the pointer at 5 + 4 = 9 s.
constexpr double panelAfter = 5, cursorAfterPanel = 4;
constexpr double menuAfter = 2.3;
// The main menu sits two places before the cinematic in the scene list.
constexpr int mainMenuBack = 2;
}  // namespace

void finalCinematicEvents::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("survivedPanel", survivedPanel);
    v("blackScreen", blackScreen);
    v("totalMoneyText", totalMoneyText);
    v("survivedTimeText", survivedTimeText);
    v("survivedAnim", survivedAnim);
    v("mainMenuButton", mainMenuButton);
    v.operation("MainMenu", [this] { MainMenu(); });
}

void finalCinematicEvents::start() {
    Prefs* prefs = engine().prefs;
    AudioSystem::setMasterVolume(prefs ? prefs->getFloat("volumeAudio", 1) : 1);
    startSequence(panel());
    // Both totals must be read before the keys are deleted below. Without prefs the texts are left
    // empty.
    totalMoneyText->text = prefs ? prefs->getString("totalMoney") : "";
    survivedTimeText->text = prefs ? prefs->getString("totalTime") : "";
    if (prefs) {
        // Shown once: a later visit finds nothing to show.
        prefs->deleteKey("totalMoney");
        prefs->deleteKey("totalTime");
        prefs->save();
    }
}

Sequence finalCinematicEvents::panel() {
    co_await wait(panelAfter);
    setShown(survivedPanel, true);
    if (GameObject* button = mainMenuButton.get()) {
        UISystem::clearSelection();
        UISystem::setSelected(button);
    }
    co_await wait(cursorAfterPanel);
    showPointer();
}

void finalCinematicEvents::MainMenu() {
    // A second press while leaving would only stack a second load.
    if (leaving_) return;
    leaving_ = true;
    survivedAnim->setTrigger("menuOut");
    setShown(blackScreen, true);
    startSequence(toMainMenu());
}

Sequence finalCinematicEvents::toMainMenu() {
    co_await wait(menuAfter);
    SceneList& scenes = engine().scenes();
    // Relative to this scene: from position 5 it loads 3, so moving either scene in the list means
    // changing mainMenuBack.
    scenes.load(scenes.currentPosition() - mainMenuBack);
}

static const TypeRegistrar<finalCinematicEvents> regFinalCinematicEvents("finalCinematicEvents");

}  // namespace dusk
