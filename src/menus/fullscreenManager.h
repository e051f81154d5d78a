#pragma once
// The screen options: full screen and the resolutions at the highest refresh rate.
#include <vector>

#include "platform/core/Component.h"
#include "platform/display/Display.h"

namespace dusk {

class Dropdown;
class Toggle;

class fullscreenManager : public Behaviour {
public:
    Ref<Toggle> toggle;
    Ref<Dropdown> resolucionesDropDown;
    std::vector<DisplayMode> resolutions;       // every mode the screen offers
    std::vector<DisplayMode> shownResolutions;  // the listed modes, in dropdown order

    void reflect(FieldVisitor& v) override;
    void start() override;
    void RevisarResolucion();
    void CambiarResolucion(int index);
    void ActivarPantallaCompleta(bool on);
};

}  // namespace dusk
