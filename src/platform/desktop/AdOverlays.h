#pragma once
// Where the ad stand-in's visible placeholders sit on the 1280x720 UI reference,
// for every backend that draws them.
#include <vector>

#include "platform/desktop/Renderer.h"

namespace dusk::desktop {

std::vector<Overlay> adOverlays();

}  // namespace dusk::desktop
