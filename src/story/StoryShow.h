#pragma once
// Showing and hiding referenced scene objects; an empty reference does
// nothing and says so once, like every other empty reference.
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace dusk {

inline void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get())
        o->setActive(shown);
    else
        reportEmptyRef(typeid(GameObject));
}

}  // namespace dusk
