#pragma once
// Keys and pad buttons as the browser names them, mapped to the game's names.
// Keys go by KeyboardEvent.code (the key's place, not its letter) so that the
// movement keys sit in the same place on every layout. No browser code here.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace dusk::web {

// "KeyW", "Digit1", "ShiftLeft", "ArrowUp"...; Key::Unknown for keys the game does not read.
Key keyFromDomCode(std::string_view code);
// A button of the Gamepad API's standard layout by index; false in `ok` for
// those the game does not read (triggers, the home button).
PadButton padButtonFromStandard(int index, bool* ok);
// A stick as the Gamepad API reports it (-1..1, y down) to the game's (y up),
// with a radial dead zone and the live range rescaled from its edge.
Vec2 stickFromGamepad(double x, double y, float deadZone = 0.2f);

}  // namespace dusk::web
