#pragma once
// Scene-object references used the way every reference is: an empty one does
// nothing and says so once in the log, instead of crashing. Defined in their
// own namespace, so they stay apart from same-named helpers elsewhere.
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace dusk::world {

inline GameObject* objectOf(const Ref<GameObject>& ref) {
    GameObject* o = ref.get();
    if (!o) reportEmptyRef(typeid(GameObject));
    return o;
}

inline void setShown(const Ref<GameObject>& ref, bool shown) {
    if (GameObject* o = objectOf(ref)) o->setActive(shown);
}

// The first component of type T on the referenced object, or null (logged once when the object is missing).
template <class T>
T* componentOf(const Ref<GameObject>& ref) {
    GameObject* o = objectOf(ref);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace dusk::world

namespace dusk {
// The world's and the monsters' code use them by their plain names.
using world::componentOf;
using world::objectOf;
using world::setShown;
}  // namespace dusk
