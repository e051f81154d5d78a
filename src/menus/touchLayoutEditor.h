#pragma once
// The touch layout page: the on-screen controls drawn where they sit on this
// window, each a button. Choosing one picks it: it follows a drag (finger or
// mouse), or the arrows, d-pad or left stick until Enter, Escape, South or
// East puts it down; the size and opacity sliders work on the picked one;
// Reset brings back the shipped layout. The layout keeps every control inside
// the window and its thumb's zone, and is kept in the prefs store at once.
#include <string>

#include "platform/core/Component.h"
#include "platform/input/TouchLayout.h"

namespace dusk {

class Slider;
class Text;

class touchLayoutEditor : public Behaviour {
public:
    Ref<GameObject> page;  // holds the previews "Ctl_Stick", "Ctl_Interact"..., each with a "Label"
    Ref<Slider> sizeSlider;
    Ref<Slider> opacitySlider;
    Ref<Text> chosenLabel;  // names the picked control
    Ref<Text> message;
    std::string chosen = "Interact";  // the picked control's name
    bool moving = false;              // the picked control follows the arrows / d-pad / stick
    float nudgeSpeed = 320;           // reference pixels per second of real time

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void Choose(const std::string& control);
    void ChangeSize(float size);
    void ChangeOpacity(float opacity);
    void ResetLayout();

private:
    TouchControl chosen_ = TouchControl::Interact;
    bool dragging_ = false;
    bool pointerWasHeld_ = false;
    long unmuteAfter_ = -1;
    bool dirty_ = false;  // moved since last stored
    void store();
    void place();
    void endMoving();
    GameObject* preview(TouchControl c) const;
};

}  // namespace dusk
