#pragma once
// Captions for the sounds that warn of a threat, off by default: a short line
// at the left or right edge of the screen, on the side the sound comes from
// (its object against the listener, left to right as the camera looks).
// Only what is seen changes; the sounds play as they always do.
#include <string>

#include "platform/core/Component.h"

namespace dusk {

class Text;
class Toggle;

class soundCaptions : public Behaviour {
public:
    Ref<Toggle> toggle;        // the options page's switch
    Ref<GameObject> listener;  // the player; without one every caption shows on the right
    Ref<Text> leftCaption, rightCaption;
    bool captionsOn = false;
    float showTime = 3;               // seconds of game time a caption stays
    std::string leftText, rightText;  // what is shown now ("" for nothing)

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void ChangeCaptions(bool on);

    // The caption for a clip name, or null when the clip is not a threat's warning.
    static const char* captionFor(const std::string& clip);

private:
    void show(bool left, const char* text);
    void refresh();
    size_t seen_ = 0;
    float leftLeft_ = 0, rightLeft_ = 0;  // seconds each side stays up
};

}  // namespace dusk
