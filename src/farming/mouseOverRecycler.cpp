/*
 * Trades items held in moneyCount for money, one per call. update shows or hides the covers from
 * the held counts on every frame, while recycleItem, also registered as an operation, chooses a
 * count by the button flags and hands it to sellOne, which either completes the sale or plays the
 * refusal sound.
 */
#include "farming/mouseOverRecycler.h"

#include "farming/SceneRefs.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"

namespace dusk {
namespace {
constexpr double sawSpinTime = 1.4;
}  // namespace

void mouseOverRecycler::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("stickButton", stickButton);
    v("fiberButton", fiberButton);
    v("coinButton", coinButton);
    v("stickCover", stickCover);
    v("fiberCover", fiberCover);
    v("coinCover", coinCover);
    v("moneyCount", moneyCount);
    v("sellAmount", sellAmount);
    v("coinUI", coinUI);
    v("saw", saw);
    v("sell", sell);
    v("cantSell", cantSell);
    v("slot", slot);
    v("alpha", alpha);
    v("parts", parts);
    v("newColor", newColor);
    v.operation("recycleItem", [this] { recycleItem(); });
}

void mouseOverRecycler::update() {
    farm::setShown(stickCover, moneyCount->numStick <= 0);
    farm::setShown(fiberCover, moneyCount->numFiber <= 0);
    farm::setShown(coinCover, moneyCount->numIrisCoin <= 0);
}

void mouseOverRecycler::recycleItem() {
    if (stickButton) sellOne(moneyCount->numStick);
    if (fiberButton) sellOne(moneyCount->numFiber);
    if (coinButton) sellOne(moneyCount->numIrisCoin);
}

// held refers straight into moneyCount, so the decrement needs no writing back and the next update
// sees it. With one item left, the first call sells it and leaves 0; a second call returns early,
// with neither count nor money changed.
void mouseOverRecycler::sellOne(int& held) {
    if (held <= 0) {
        cantSell->play();
        return;
    }
    held -= 1;
    moneyCount->count += sellAmount;
    coinUI->play("moneyRiseAnim");
    saw->setTrigger("spin");
    sell->play();
    slot->color = alpha;
    parts->startColor = newColor;
    startSequence(resetSaw());
}

Sequence mouseOverRecycler::resetSaw() {
    co_await wait(sawSpinTime);
    saw->resetTrigger("spin");
}

static const TypeRegistrar<mouseOverRecycler> regMouseOverRecycler("mouseOverRecycler");

}  // namespace dusk
