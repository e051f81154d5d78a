#pragma once
// The recycler where carried items are sold: standing at it and giving the
// interact input opens its panel of three sell slots (see mouseOverRecycler).
#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class playerController;

class recycler : public Behaviour {
public:
    bool onRange = false;
    bool open = false;  // the panel has finished opening; the pause handler reads it
    bool stickUnlock = false, fiberUnlock = false, coinUnlock = false;
    Ref<GameObject> outline;
    Ref<GameObject> panelUI;
    Ref<Animator> panel;  // flag "enter"
    Ref<AudioSource> openSfx, closeSfx;
    Ref<GameObject> firstButtonStick, firstButtonFiber, firstButtonCoin;
    Ref<dusk::playerController> playerController;

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void OpenRecycler();
    void CloseRecycler();

private:
    Sequence showOutlineLater();
    Sequence focusFirstSlot();
    Sequence finishOpening();
    Sequence finishClosing();
    // A close cancels the opening still under way, so `open` never turns on behind a closed panel.
    uint64_t transition_ = 0;
};

}  // namespace dusk
