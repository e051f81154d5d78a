#pragma once
// The loader: prepares the ads that the main menu shows, then moves on to it.
#include "platform/core/Component.h"

namespace dusk {

class loadmenu : public Behaviour {
public:
    void start() override;
};

}  // namespace dusk
