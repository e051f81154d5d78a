/*
 * Locks both buttons in start(), then a sequence waits `time` seconds, unlocks them and hands the
 * UI selection to `retryButton`.
 */
#include "player/gameOverActiveButtons.h"

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

namespace dusk {

void gameOverActiveButtons::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("retry", retry);
    v("menu", menu);
    v("retryButton", retryButton);
    v("time", time);
}

// Runs when the panel first shows.
void gameOverActiveButtons::start() {
    if (retry) retry->interactable = false;
    if (menu) menu->interactable = false;
    startSequence(activate());
}

Sequence gameOverActiveButtons::activate() {
    co_await wait(time);
    if (retry) retry->interactable = true;
    if (menu) menu->interactable = true;
    // Selection moves after the unlock, so focus does not land on `retryButton` while the buttons
    // are still disabled.
    UISystem::clearSelection();
    UISystem::setSelected(retryButton.get());
}

static const TypeRegistrar<gameOverActiveButtons> regGameOver("gameOverActiveButtons");

}  // namespace dusk
