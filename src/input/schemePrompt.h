#pragma once
// A prompt label outside the eleven texts of the scheme dropdown (the stamina
// bar's Run glyph, a station's "hold" hint): it shows `before`, the glyphs of
// `action` in the chosen control scheme, then `after`, and follows a change of
// scheme or of the player's keys while the game runs.
#include <string>

#include "platform/core/Component.h"

namespace dusk {

class Text;

class schemePrompt : public Behaviour {
public:
    std::string action = "Interact";  // Move, Run, Interact, Plant, Water, Lantern or Pause
    std::string before, after;
    Ref<Text> label;  // this object's own label when not set

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void write(int scheme);
    int shown_ = -1;
    unsigned shownBindings_ = 0;
    bool shownTouch_ = false;
};

}  // namespace dusk
