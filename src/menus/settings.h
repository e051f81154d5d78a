#pragma once
// The player's settings, changed from the options panels and, once, from the
// first-run panel: the control scheme and its prompt texts, the screen mode,
// the master volume, and erasing all stored data by holding Backspace.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/display/Display.h"

namespace dusk {

class AudioSource;
class Button;
class Dropdown;
class Slider;
class Text;
class Toggle;

// The first-run panel: three buttons, one per control scheme.
class MainMenuSelectScheme : public Behaviour {
public:
    Ref<AudioSource> click;
    Ref<Dropdown> dropdown;
    Ref<Button> buttonOpcion1, buttonOpcion2, buttonOpcion3;
    Ref<GameObject> controlsFirstButton, mainMenuFirstButton;

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void start() override;

    void OnButtonOpcion1Clicked() { pick(1); }
    void OnButtonOpcion2Clicked() { pick(2); }
    void OnButtonOpcion3Clicked() { pick(3); }

private:
    Sequence focusFirstButton();
    void applyScheme(int scheme);
    void pick(int button);
};

// The scheme dropdown; it writes every scheme-dependent prompt text.
class dropdownControls : public Behaviour {
public:
    Ref<Dropdown> dropdown;
    Ref<Text> textoOpcion[11];

    void reflect(FieldVisitor& v) override;
    void start() override;
    // Stores the scheme and writes the eleven texts of it.
    void writePrompts(int scheme);
};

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

class volumeManager : public Behaviour {
public:
    Ref<Slider> slider;
    float sliderValue = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void ChangeSlider(float v);
};

class deleteSaveData : public Behaviour {
public:
    static constexpr float holdSeconds = 8;
    float timeRemaining = holdSeconds;
    Ref<AudioSource> deletedSound;

    void reflect(FieldVisitor& v) override;
    void update() override;
};

}  // namespace dusk
