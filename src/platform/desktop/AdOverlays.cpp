/*
 * Turns each visible ad placeholder into a rectangle for drawing: a full-screen one keeps the
 * whole area, the others get a fixed size and an anchored place.
 */
#include "platform/desktop/AdOverlays.h"

#include "platform/ads/AdSdk.h"

namespace dusk::desktop {

std::vector<Overlay> adOverlays() {
    std::vector<Overlay> overlays;
    for (const AdPlaceholder& p : AdSdk::visiblePlaceholders()) {
        Overlay o{0, 0, 1280, 720, p.background, p.label};
        if (!p.fullScreen) {
            o.width = p.kind == AdKind::MRec ? 300 : 728;
            o.height = p.kind == AdKind::MRec ? 250 : 90;
            o.x = (1280 - o.width) / 2;
            const bool top = p.position == AdPosition::TopCenter || p.position == AdPosition::TopLeft ||
                             p.position == AdPosition::TopRight;
            // Anything neither centred nor at the top goes to the bottom: a 90 high banner gets
            // 720 - 90 = 630.
            o.y = p.position == AdPosition::Centered ? (720 - o.height) / 2 : top ? 0 : 720 - o.height;
            if (p.position == AdPosition::TopLeft || p.position == AdPosition::BottomLeft) o.x = 0;
            if (p.position == AdPosition::TopRight || p.position == AdPosition::BottomRight) o.x = 1280 - o.width;
        }
        overlays.push_back(o);
    }
    return overlays;
}

}  // namespace dusk::desktop
