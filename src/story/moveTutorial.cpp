/*
 * Counts down to the walk prompt, shows it with a speaking crow, and removes the whole object once
 * the player moves. update() drives everything: it starts stopSpeaking(), which clears
 * crowSpeaking, and that flag decides whether movement closes at once or through closeLater().
 */
#include "story/moveTutorial.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
// A player who starts walking while the crow still speaks hears it out this long.
constexpr double closeAfterMovingWhileSpeaking = 3.5;
}  // namespace

void moveTutorial::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("playerController", playerController);
    v("timeToActive", timeToActive);
    v("stopSpeakingTime", stopSpeakingTime);
    v("textTuto", textTuto);
    v("textBox", textBox);
    v("crowImg", crowImg);
    v("crowFrameAnim", crowFrameAnim);
    v("crowAnim", crowAnim);
    v("shown", shown);
    v("crowSpeaking", crowSpeaking);
}

void moveTutorial::update() {
    timeToActive -= engine().time().deltaTime();
    if (timeToActive <= 0 && !shown) {
        shown = true;
        crowSpeaking = true;
        setShown(crowImg, true);
        setShown(textBox, true);
        setShown(textTuto, true);
        setSpeaking(true);
        startSequence(stopSpeaking());
    }
    // Checked before the prompt appears too: a player who walks during the countdown removes the
    // object without seeing it.
    if (playerController->velocity().length() > 0) {
        if (crowSpeaking) {
            if (!closing_) {
                closing_ = true;
                startSequence(closeLater());
            }
        } else {
            close();
        }
    }
}

Sequence moveTutorial::stopSpeaking() {
    co_await wait(stopSpeakingTime);
    setSpeaking(false);
    crowSpeaking = false;
}

Sequence moveTutorial::closeLater() {
    // An upper limit: walking at second 1 of the speech closes at 4.5 s, but still walking when
    // the speech ends at 3 s closes then.
    co_await wait(closeAfterMovingWhileSpeaking);
    close();
}

void moveTutorial::close() {
    // Both update() and closeLater() can end up here, so a second call does nothing.
    if (gameObject()->destroyPending()) return;
    setShown(crowImg, false);
    setShown(textBox, false);
    setShown(textTuto, false);
    setSpeaking(false);
    engine().destroy(gameObject());
}

void moveTutorial::setSpeaking(bool on) {
    crowFrameAnim->setBool("speaking", on);
    crowAnim->setBool("speaking", on);
}

static const TypeRegistrar<moveTutorial> regMoveTutorial("moveTutorial");

}  // namespace dusk
