#pragma once
// The monsters' scene references: showing and hiding through the world's
// helpers, and a component on a referenced object that is reported once when
// either the object or the component is missing.
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "world/sceneRefs.h"

namespace dusk {

using world::setShown;

template <class T>
T* componentOn(const Ref<GameObject>& object) {
    T* found = object ? object->getComponent<T>() : nullptr;
    if (!found) reportEmptyRef(typeid(T));
    return found;
}

}  // namespace dusk
