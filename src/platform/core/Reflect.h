#pragma once
// Field reflection. Every component lists its scene-settable fields once:
//
//   void reflect(FieldVisitor& v) override {
//       Behaviour::reflect(v);                  // "enabled"
//       v("speed", speed); v("animate", animate); v.operation("buyMotor", [this] { buyMotor(); });
//       v.operation("ChangeSlider", [this](float x) { ChangeSlider(x); });   // one argument
//       onClick.reflect(v, "onClick");          // scene-bound operations, checked at load
//   }
//
// The same list serves the scene loader, state dumps, cloning and the inspector.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace dusk {

class Component;
class GameObject;
class FieldVisitor;

// The one argument an operation may take, as the caller gives it: a script's
// word, a slider's value, a toggle's state, a binding's fixed "(2)".
struct OperationArg {
    enum class Kind { None, Flag, Number, Text };
    Kind kind = Kind::None;
    bool flag = false;
    double number = 0;
    std::string text;
    static OperationArg of(bool b) { return {Kind::Flag, b, b ? 1.0 : 0.0, b ? "true" : "false"}; }
    static OperationArg of(double d);
    static OperationArg of(std::string t) { return {Kind::Text, false, 0, std::move(t)}; }
};
// What an operation takes.
enum class ArgType { None, Bool, Int, Float, String };
const char* argTypeName(ArgType t);  // "nothing", "true or false", "a whole number", "a number", "a text"
// Whether `a` can be given to an operation taking `t` (a number for a number, etc.).
bool argFits(const OperationArg& a, ArgType t);

// An operation found by name: what it takes and how to call it.
struct FoundOperation {
    ArgType arg = ArgType::None;
    std::function<void(const OperationArg&)> call;
    explicit operator bool() const { return static_cast<bool>(call); }
};

// Type-erased access to a Ref<T> field whose T is a component type.
class ComponentRefSlot {
public:
    virtual ~ComponentRefSlot() = default;
    virtual Component* get() const = 0;
    virtual bool accepts(const Component* c) const = 0;
    virtual bool set(Component* c) = 0;  // false when c is not a T
    virtual const std::type_info& type() const = 0;
    virtual const void* address() const { return nullptr; }  // the Ref itself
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

// Every kind of field a component may list, in this one place. A visitor takes
// them all through visit(): one that treats every kind alike writes one generic
// lambda for std::visit, one that does not writes an overload per kind (the
// compiler names any kind it misses).
using FieldRef = std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Color*, Ref<GameObject>*,
                              ComponentRefSlot*, AssetSlot*, ListSlot*>;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // The one dispatch: each reflected field arrives here with its name.
    virtual void visit(const char* name, FieldRef field) = 0;
    // A public operation that buttons, animation events and scripts may call.
    virtual void operation(const char* /*name*/, const std::function<void()>& /*fn*/) {}
    // One that takes an argument; reflect() writes v.operation("Name", [this](float x) {...}).
    virtual void operationWithArgument(const char* /*name*/, ArgType /*type*/,
                                       const std::function<void(const OperationArg&)>& /*fn*/) {}
    template <class F>
    requires(!std::is_invocable_v<F&>) void operation(const char* name, F fn);
    // Scene-bound operations ("Object/Path/componentType.operation") of a UI event;
    // `eventArg` is what the event passes. Seen as a list of texts unless a visitor looks closer.
    virtual void bindings(const char* name, std::vector<std::string>& list, ArgType /*eventArg*/) {
        (*this)(name, list);
    }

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
    const void* address() const override { return &ref_; }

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

template <class F>
struct FirstArg;
template <class C, class R, class A>
struct FirstArg<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct FirstArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};

template <class A>
constexpr ArgType argTypeOf() {
    if constexpr (std::is_same_v<A, bool>)
        return ArgType::Bool;
    else if constexpr (std::is_integral_v<A>)
        return ArgType::Int;
    else if constexpr (std::is_floating_point_v<A>)
        return ArgType::Float;
    else {
        static_assert(std::is_same_v<A, std::string>, "an operation takes bool, a number or std::string");
        return ArgType::String;
    }
}
double argNumber(const OperationArg& a);
bool argFlag(const OperationArg& a);
std::string argText(const OperationArg& a);
template <class A>
A argAs(const OperationArg& a) {
    if constexpr (std::is_same_v<A, bool>)
        return argFlag(a);
    else if constexpr (std::is_integral_v<A>)
        return static_cast<A>(std::llround(argNumber(a)));
    else if constexpr (std::is_floating_point_v<A>)
        return static_cast<A>(argNumber(a));
    else
        return argText(a);
}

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

template <class F>
requires(!std::is_invocable_v<F&>) void FieldVisitor::operation(const char* name, F fn) {
    using A = typename detail::FirstArg<decltype(&F::operator())>::type;
    operationWithArgument(name, detail::argTypeOf<A>(),
                          [fn](const OperationArg& a) mutable { fn(detail::argAs<A>(a)); });
}

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        visit(name, FieldRef(std::in_place_type<Ref<GameObject>*>, &value));
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefSlotImpl<typename detail::IsRef<T>::Target> slot(value);
        visit(name, FieldRef(std::in_place_type<ComponentRefSlot*>, &slot));
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ListSlotImpl<typename detail::IsVector<T>::Element> slot(value);
        visit(name, FieldRef(std::in_place_type<ListSlot*>, &slot));
    } else if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<Asset, Pointee>, "pointer fields must be const asset pointers");
        detail::AssetSlotImpl<Pointee> slot(value);
        visit(name, FieldRef(std::in_place_type<AssetSlot*>, &slot));
    } else {
        // A kind missing from FieldRef fails to compile here.
        visit(name, FieldRef(std::in_place_type<T*>, &value));
    }
}

// Ignores every field; derive from it to look at operations or bindings only,
// or at some kinds of field (std::get_if on the FieldRef).
class NullFieldVisitor : public FieldVisitor {
public:
    void visit(const char*, FieldRef) override {}
};

// A component's public operation by name (empty when it has none), and all their names.
// findOperation gives one that takes an argument its default (0, false, "").
std::function<void()> findOperation(Component& c, std::string_view name);
FoundOperation findAnyOperation(Component& c, std::string_view name);
std::vector<std::string> operationNames(Component& c);

// A scene-bound operation as written: "Canvas/Options/volumeManager.ChangeSlider",
// optionally with a fixed argument "Canvas/Menu/MainMenuSelectScheme.choose(2)".
struct Binding {
    std::string object, component, operation;
    bool hasFixedArg = false;
    OperationArg fixedArg;
};
// Empty on success, else what is wrong with the text.
std::string parseBinding(std::string_view text, Binding& out);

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
