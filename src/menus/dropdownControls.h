#pragma once
// The control-scheme dropdown; it writes every scheme-dependent prompt text.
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
    // Stores the scheme and writes the eleven texts of it.
    void writePrompts(int scheme);
};

}  // namespace dusk
