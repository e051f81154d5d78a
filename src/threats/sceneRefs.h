#pragma once
// Small helpers the monsters share for scene references that name an object:
// an empty one is reported once (like any empty reference) and then ignored.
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

// The component of type T on the referenced object, or null (reported) when either is missing.
template <class T>
T* componentOn(const Ref<GameObject>& object) {
    T* found = object ? object->getComponent<T>() : nullptr;
    if (!found) reportEmptyRef(typeid(T));
    return found;
}

}  // namespace dusk
