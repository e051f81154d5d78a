#pragma once
// Physical keys and pad buttons as SDL reports them, mapped to the game's names.
// Keys go by scancode so that the movement keys sit in the same place on every layout.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace dusk::desktop {

// Key::Unknown for keys the game does not read.
Key keyFromScancode(SDL_Scancode code);
// False in `ok` for buttons the game does not read (guide, paddles, touchpad).
PadButton padButtonFromSdl(SDL_GameControllerButton button, bool* ok);
// Raw stick axes (-32768..32767) to -1..1 with y up, a radial dead zone and
// the live range rescaled so that just past the dead zone reads near 0.
Vec2 stickFromRaw(int rawX, int rawY, float deadZone = 0.2f);

}  // namespace dusk::desktop
