#pragma once
// The pointer's two settings, visibility and lock mode, in the few moments the
// game changes them.
namespace dusk {

class InputState;

// The game scene starts: confined to the window and hidden.
void pointerForGameStart(InputState& in);
void pointerForGameStart();
// The main menu starts, a panel opens, or the player dies: shown.
void showPointer(InputState& in);
void showPointer();
// A panel closes: hidden.
void hidePointer(InputState& in);
void hidePointer();

}  // namespace dusk
