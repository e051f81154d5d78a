/*
 * Lists the display modes that run at the highest refresh rate and applies the one picked.
 * RevisarResolucion fills the dropdown and shownResolutions in the same loop, so a dropdown index
 * is also an index into that vector; CambiarResolucion relies on this. The choice is kept in the
 * prefs as that index, not as a width and height.
 */
#include "menus/fullscreenManager.h"

#include <algorithm>

#include "menus/storedSettings.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<fullscreenManager> regFullscreen("fullscreenManager");
constexpr const char* resolutionKey = "numeroResolucion";
}  // namespace

void fullscreenManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("toggle", toggle);
    v("resolucionesDropDown", resolucionesDropDown);
    v.operation("RevisarResolucion", [this] { RevisarResolucion(); });
    v.operation("CambiarResolucion", [this](int i) { CambiarResolucion(i); });
    v.operation("ActivarPantallaCompleta", [this](bool on) { ActivarPantallaCompleta(on); });
}

void fullscreenManager::start() {
    toggle->setIsOn(Display::fullScreen());
    RevisarResolucion();
}

void fullscreenManager::RevisarResolucion() {
    resolutions = Display::modes();
    // The best rate has to be known before the filter below can run. With 1920 x 1080 at 60 and
    // 144 and 1280 x 720 at 60, best is 144 and only the first size is listed.
    int best = 0;
    for (const DisplayMode& m : resolutions) best = std::max(best, m.refreshRate);
    Dropdown& d = *resolucionesDropDown;
    d.clearOptions();
    shownResolutions.clear();
    std::vector<std::string> options;
    int current = 0;
    const DisplayMode now = Display::current();
    for (const DisplayMode& m : resolutions) {
        if (m.refreshRate != best) continue;
        options.push_back(std::to_string(m.width) + " x " + std::to_string(m.height));
        // The size is read before the push, so it equals the position this mode is about to take.
        // In a window no mode matches and entry 0 stays current.
        if (Display::fullScreen() && m.width == now.width && m.height == now.height)
            current = static_cast<int>(shownResolutions.size());
        shownResolutions.push_back(m);
    }
    d.addOptions(options);
    // Only shown: a change event here would overwrite the stored choice before it is read.
    d.setValueWithoutNotify(current);
    d.refreshShownValue();
    d.setValue(storedInt(resolutionKey, 0));
}

void fullscreenManager::CambiarResolucion(int index) {
    // Stored before the range check, and from the dropdown rather than the argument: an index
    // outside the list leaves the display alone but the dropdown's value is still kept.
    storeInt(resolutionKey, resolucionesDropDown->value(), false);
    if (index < 0 || index >= static_cast<int>(shownResolutions.size())) return;
    const DisplayMode& m = shownResolutions[static_cast<size_t>(index)];
    Display::setMode(m.width, m.height, m.refreshRate, Display::fullScreen());
}

void fullscreenManager::ActivarPantallaCompleta(bool on) { Display::setFullScreen(on); }

}  // namespace dusk
