#pragma once
// The first-run panel: three buttons, one per control scheme; shown until one is picked.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace dusk {

class AudioSource;
class Button;
class Dropdown;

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

}  // namespace dusk
