#pragma once
// Small helpers the farm's behaviours share for scene references that may be
// missing: using an empty one does nothing and says so once in the log.
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace dusk::farm {

inline void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get())
        o->setActive(shown);
    else
        reportEmptyRef(typeid(GameObject));
}

// The component of type T on the referenced object, or null (logged once).
template <class T>
T* componentOn(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    if (!o) {
        reportEmptyRef(typeid(GameObject));
        return nullptr;
    }
    T* c = o->getComponent<T>();
    if (!c) reportEmptyRef(typeid(T));
    return c;
}

}  // namespace dusk::farm
