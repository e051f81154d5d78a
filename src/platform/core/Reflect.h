#pragma once
// Field reflection. Every component lists its scene-settable fields once:
//
//   void reflect(FieldVisitor& v) override {
//       Behaviour::reflect(v);                  // "enabled"
//       v("speed", speed); v("animate", animate); v.operation("buyMotor", [this] { buyMotor(); });
//   }
//
// The same list serves the scene loader, state dumps, cloning and the inspector.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace dusk {

class Component;
class GameObject;
class FieldVisitor;

// Type-erased access to a Ref<T> field whose T is a component type.
class ComponentRefSlot {
public:
    virtual ~ComponentRefSlot() = default;
    virtual Component* get() const = 0;
    virtual bool accepts(const Component* c) const = 0;
    virtual bool set(Component* c) = 0;  // false when c is not a T
    virtual const std::type_info& type() const = 0;
};

class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual AssetKind kind() const = 0;
    virtual const Asset* get() const = 0;
    virtual void set(const Asset* a) = 0;
};

class ListSlot {
public:
    virtual ~ListSlot() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    // Visits element i as a field with the given name.
    virtual void visitElement(size_t i, FieldVisitor& v, const char* name) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, Vec2& v) = 0;
    virtual void field(const char* name, Vec3& v) = 0;
    virtual void field(const char* name, Color& v) = 0;
    virtual void field(const char* name, Ref<GameObject>& v) = 0;
    virtual void componentRef(const char* name, ComponentRefSlot& slot) = 0;
    virtual void asset(const char* name, AssetSlot& slot) = 0;
    virtual void list(const char* name, ListSlot& slot) = 0;
    // A public operation that buttons, animation events and scripts may call.
    virtual void operation(const char* /*name*/, const std::function<void()>& /*fn*/) {}

    template <class T>
    void operator()(const char* name, T& value);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
class RefSlotImpl final : public ComponentRefSlot {
public:
    explicit RefSlotImpl(Ref<T>& r) : ref_(r) {}
    Component* get() const override { return ref_.get(); }
    bool accepts(const Component* c) const override { return dynamic_cast<const T*>(c) != nullptr; }
    bool set(Component* c) override {
        if (!c) {
            ref_.reset();
            return true;
        }
        T* t = dynamic_cast<T*>(c);
        if (!t) return false;
        ref_ = Ref<T>(t);
        return true;
    }
    const std::type_info& type() const override { return typeid(T); }

private:
    Ref<T>& ref_;
};

template <class T>
class AssetSlotImpl final : public AssetSlot {
public:
    explicit AssetSlotImpl(const T*& p) : p_(p) {}
    AssetKind kind() const override { return T::assetKind; }
    const Asset* get() const override { return p_; }
    void set(const Asset* a) override { p_ = static_cast<const T*>(a); }

private:
    const T*& p_;
};

template <class E>
class ListSlotImpl final : public ListSlot {
public:
    explicit ListSlotImpl(std::vector<E>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    void visitElement(size_t i, FieldVisitor& v, const char* name) override {
        if constexpr (std::is_same_v<E, bool>) {
            bool b = v_[i];
            v(name, b);
            v_[i] = b;
        } else {
            v(name, v_[i]);
        }
    }

private:
    std::vector<E>& v_;
};
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        field(name, value);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefSlotImpl<typename detail::IsRef<T>::Target> slot(value);
        componentRef(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ListSlotImpl<typename detail::IsVector<T>::Element> slot(value);
        list(name, slot);
    } else if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<Asset, Pointee>, "pointer fields must be const asset pointers");
        detail::AssetSlotImpl<Pointee> slot(value);
        asset(name, slot);
    } else {
        field(name, value);
    }
}

// Ignores every field; derive from it to look at only some.
class NullFieldVisitor : public FieldVisitor {
public:
    void field(const char*, bool&) override {}
    void field(const char*, int&) override {}
    void field(const char*, float&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, Vec2&) override {}
    void field(const char*, Vec3&) override {}
    void field(const char*, Color&) override {}
    void field(const char*, Ref<GameObject>&) override {}
    void componentRef(const char*, ComponentRefSlot&) override {}
    void asset(const char*, AssetSlot&) override {}
    void list(const char*, ListSlot&) override {}
};

// A component's public operation by name (empty when it has none), and all their names.
std::function<void()> findOperation(Component& c, std::string_view name);
std::vector<std::string> operationNames(Component& c);

// Component types by name, for scene files and scripts.
struct TypeInfo {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
};

class TypeRegistry {
public:
    static void add(TypeInfo info);
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<std::string> names();

private:
    struct Store {
        std::map<std::string, TypeInfo, std::less<>> byName;
        std::map<std::type_index, std::string> byType;
    };
    static Store& store();
};

// `static const TypeRegistrar<playerController> reg("playerController");`
// beside a component's definition makes it loadable by that name.
template <class T>
struct TypeRegistrar {
    explicit TypeRegistrar(const char* name) {
        TypeRegistry::add({name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); }});
    }
};

}  // namespace dusk
