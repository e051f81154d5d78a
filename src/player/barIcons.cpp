/*
 * Copies the item counts into the hotbar's labels every frame and starts the page switch when its
 * input fires. onCD blocks further switches until the pageCooldown sequence clears it.
 */
#include "player/barIcons.h"

#include <string>

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"

namespace dusk {
namespace {
constexpr double pageSwitchCooldown = 0.5;

void show(const Ref<Text>& label, int value) {
    // A label the scene leaves unset is skipped.
    if (label) label->text = std::to_string(value);
}
}  // namespace

void barIcons::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("seedIconNum1", seedIconNum1);
    v("seedIconNum2", seedIconNum2);
    v("seedIconNum3", seedIconNum3);
    v("seedIconNum4", seedIconNum4);
    v("seedIconNum5", seedIconNum5);
    v("stickNum", stickNum);
    v("fiberNum", fiberNum);
    v("irisCoinNum", irisCoinNum);
    v("gameManager", gameManager);
    v("pageAnimation", pageAnimation);
    v("onCD", onCD);
    v("audioBar", audioBar);
}

void barIcons::update() {
    // Without a game manager or its moneyCount, the labels keep their last text.
    if (const moneyCount* m = gameManager ? gameManager->getComponent<moneyCount>() : nullptr) {
        show(seedIconNum1, m->numSeeds1);
        show(seedIconNum2, m->numSeeds2);
        show(seedIconNum3, m->numSeeds3);
        show(seedIconNum4, m->numSeeds4);
        show(seedIconNum5, m->numSeeds5);
        show(stickNum, m->numStick);
        show(fiberNum, m->numFiber);
        show(irisCoinNum, m->numIrisCoin);
    }
    if (uses::hotbarPage.test() && !onCD) {
        if (audioBar) audioBar->play();
        if (pageAnimation) pageAnimation->setTrigger("barChange");
        // Set before the sequence starts, so the next update already sees the block. The cooldown
        // applies even when the sound or the animator is unset.
        onCD = true;
        startSequence(pageCooldown());
    }
}

Sequence barIcons::pageCooldown() {
    // The sequence is suspended here while update keeps running, so the counts stay current during
    // the cooldown.
    co_await wait(pageSwitchCooldown);
    onCD = false;
}

static const TypeRegistrar<barIcons> reg("barIcons");

}  // namespace dusk
