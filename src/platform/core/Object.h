#pragma once
// Generation-checked handles. Every scene object and component owns a slot in
// one table; destroying it bumps the slot's generation, so a Ref taken earlier
// reads as empty instead of dangling.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace dusk {

class Object;
class GameObject;
// The stand-in object an empty Ref<GameObject> hands out (never in a scene).
GameObject* gameObjectSink();

class HandleTable {
public:
    struct Id {
        uint32_t index = 0;  // 0 is never a live slot
        uint32_t generation = 0;
        constexpr bool operator==(const Id&) const = default;
    };
    static Id acquire(Object* o);
    static void release(Id id);
    static Object* resolve(Id id) {
        auto& t = table();
        if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    struct Table {
        std::vector<Slot> slots = std::vector<Slot>(1);
        std::vector<uint32_t> freeList;
    };
    static Table& table();
};

// Base of everything a Ref can point at.
class Object {
public:
    Object() : id_(HandleTable::acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::release(id_); }
    HandleTable::Id handleId() const { return id_; }

private:
    HandleTable::Id id_;
};

// Says in one log line that an empty reference was used: the object path, the
// component and the field, found among the fields of the behaviour whose handler
// runs now (else the type alone). Once per field, so a use every frame says it once.
void reportEmptyRef(const std::type_info& type);
// The same for the Ref at `address` (Ref::operator-> passes itself).
void reportEmptyRef(const void* address, const std::type_info& type);
// A type's name as written in code ("Animator", "plantCrop3"), never mangled.
std::string readableTypeName(const std::type_info& type);

// The stand-in an empty Ref hands out, so a missing scene reference turns use
// into a no-op instead of a crash. One per type, never attached, kept for the
// whole process so that no pointer to it can dangle.
template <class T>
T* nullSink() {
    static_assert(std::is_default_constructible_v<T>, "Ref<T>::operator-> needs a default-constructible T");
    static T* const sink = new T();
    return sink;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->handleId() : HandleTable::Id{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(HandleTable::resolve(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        if (T* p = get()) return p;
        reportEmptyRef(this, typeid(T));
        if constexpr (std::is_same_v<T, GameObject>)
            return gameObjectSink();
        else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return nullSink<T>();
        else
            return nullptr;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    HandleTable::Id id() const { return id_; }

private:
    HandleTable::Id id_{};
};

}  // namespace dusk
