#pragma once
// Showing and hiding objects the scene names. An empty reference to an object
// has no stand-in to absorb the call, so it is reported (one line) and skipped.
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace dusk {

inline void showObject(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get())
        o->setActive(shown);
    else
        reportEmptyRef(typeid(GameObject));
}

// The object's world position, or `fallback` (reported) when the reference is empty.
inline Vec3 positionOf(const Ref<GameObject>& object, Vec3 fallback) {
    if (GameObject* o = object.get()) return o->position();
    reportEmptyRef(typeid(GameObject));
    return fallback;
}

}  // namespace dusk
