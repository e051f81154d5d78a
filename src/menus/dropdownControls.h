#pragma once
// The control-scheme dropdown; it writes every scheme-dependent prompt text,
// and writes them again when the player's keys change.
#include "platform/core/Component.h"

namespace dusk {

class Dropdown;
class Text;

class dropdownControls : public Behaviour {
public:
    Ref<Dropdown> dropdown;
    Ref<Text> textoOpcion[11];

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    // Stores the scheme and writes the eleven texts of it.
    void writePrompts(int scheme);

private:
    void showPrompts(int scheme);
    unsigned bindingsShown_ = 0;
    bool rebound_ = false;
    bool touchShown_ = false;
};

}  // namespace dusk
