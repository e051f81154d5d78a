/*
 * Sets pointer visibility and lock mode on a given input state or the running engine's; only the
 * game-start functions change the lock, so showing or hiding keeps it.
 */
#include "input/PointerModes.h"

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"

namespace dusk {

void pointerForGameStart(InputState& in) {
    in.pointerLock = PointerLock::Confined;
    in.pointerVisible = false;
}
void pointerForGameStart() { pointerForGameStart(engine().input()); }

void showPointer(InputState& in) { in.pointerVisible = true; }
void showPointer() { showPointer(engine().input()); }

void hidePointer(InputState& in) { in.pointerVisible = false; }
void hidePointer() { hidePointer(engine().input()); }

}  // namespace dusk
