#pragma once
// The panels that share the pause key with the pause menu, declared with just
// the state the pause handler reads. Their own behaviours (the wardrobe, the
// recycler, the shop) grow these classes; keep one definition of each.
#include "platform/core/Component.h"

namespace dusk {

// The wardrobe.
class closet : public Behaviour {
public:
    bool closetOpen = false;
};

// The recycler where items are sold.
class recycler : public Behaviour {
public:
    bool open = false;
};

// The workbench shop.
class shopManager : public Behaviour {
public:
    bool isOpen = false;
};

}  // namespace dusk
