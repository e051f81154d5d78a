/*
 * Moves component fields to and from JSON by handing visitors to a component's reflect and
 * inspect. Writing takes two passes: the first collects the field names and refuses unknown keys,
 * the second converts and stores the values, resolving object paths through a RefResolver and
 * assets by name. Reading runs one visitor that gathers JSON, optionally for a single name. The
 * forms produced by reading are forms that writing accepts, so the two visitors need to change
 * together. Lists pass their elements back through the same visitor, which then works on the
 * current element instead of looking up a name.
 */
#include "platform/scenes/FieldJson.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <typeindex>

#include "platform/core/Engine.h"
#include "platform/core/NearestName.h"

namespace dusk {
namespace {

// Visit methods return nothing, so an exception is how FieldWriter stops at the first bad value.
// applyFields catches it and turns it into its return value.
struct FieldFailure {
    FieldError error;
};

// Lists names and operations without touching values.
class NameCollector final : public FieldVisitor {
public:
    // Kept apart so that the name of an operation is not accepted as a field in applyFields.
    std::vector<std::string> names, operations;
    void visit(const char* n, FieldRef) override { names.emplace_back(n); }
    void operation(const char* n, const std::function<void()>&) override { operations.emplace_back(n); }
    void operationWithArgument(const char* n, ArgType, const std::function<void(const OperationArg&)>&) override {
        operations.emplace_back(n);
    }
};

// Writes JSON values into fields. Inside a list, element_ is the value of the
// element being visited, whatever name it is visited under.
class FieldWriter final : public FieldVisitor {
public:
    // Both arguments are held by reference and must outlive the writer.
    FieldWriter(const Json& fields, RefResolver& resolver) : fields_(fields), resolver_(resolver) {}
    void visit(const char* n, FieldRef f) override {
        // The variant holds pointers, and overload resolution picks the write for the type pointed
        // to. A new kind of field needs an overload here and one in FieldReader.
        std::visit([&](auto* x) { write(n, *x); }, f);
    }

private:
    // The pattern for the write overloads: a field missing from the JSON keeps its value, and a
    // value of the wrong type fails before anything is assigned.
    void write(const char* n, bool& v) {
        if (const Json* j = valueFor(n)) {
            if (!j->is_boolean()) fail(n, "expected true or false, got " + shortJson(*j));
            v = j->get<bool>();
        }
    }
    void write(const char* n, int& v) {
        if (const Json* j = valueFor(n)) {
            // The test is on how the number is stored, so 3.0 is refused although its value is
            // whole.
            if (!j->is_number_integer()) fail(n, "expected a whole number, got " + shortJson(*j));
            bool fits = false;
            // Large positive numbers are compared as unsigned. Read as long long,
            // 18446744073709551615 would turn into -1 and pass the range test.
            if (j->is_number_unsigned())
                fits = j->get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
            else {
                const long long x = j->get<long long>();
                fits = x >= INT_MIN && x <= INT_MAX;
            }
            if (!fits) fail(n, "whole number out of range: " + shortJson(*j));
            v = static_cast<int>(j->get<long long>());
        }
    }
    void write(const char* n, float& v) {
        if (const Json* j = valueFor(n)) v = real(n, *j);
    }
    void write(const char* n, std::string& v) {
        if (const Json* j = valueFor(n)) {
            if (!j->is_string()) fail(n, "expected a string, got " + shortJson(*j));
            v = j->get<std::string>();
        }
    }
    void write(const char* n, Vec2& v) {
        if (const Json* j = valueFor(n)) {
            auto a = numbers(n, *j, 2, 2, "[x, y]");
            v = {a[0], a[1]};
        }
    }
    void write(const char* n, Vec3& v) {
        if (const Json* j = valueFor(n)) {
            auto a = numbers(n, *j, 3, 3, "[x, y, z]");
            v = {a[0], a[1], a[2]};
        }
    }
    void write(const char* n, Color& v) {
        if (const Json* j = valueFor(n)) v = colour(n, *j);
    }
    void write(const char* n, Ref<GameObject>& v) {
        const Json* j = valueFor(n);
        if (!j) return;
        // An explicit null clears the reference, unlike a missing key, which leaves it alone.
        if (j->is_null()) {
            v.reset();
            return;
        }
        if (!j->is_string()) fail(n, "expected an object path (a string) or null, got " + shortJson(*j));
        // The path is looked up now, so the target object must already exist when the fields are
        // applied.
        v = Ref<GameObject>(object(n, j->get<std::string>()));
    }
    void write(const char* n, ComponentRefSlot& slot) {
        const Json* j = valueFor(n);
        if (!j) return;
        if (j->is_null()) {
            slot.set(nullptr);
            return;
        }
        // An empty type means none was given, and the first component the slot accepts is taken.
        std::string path, type;
        if (j->is_object()) {
            for (auto& [k, _] : j->items())
                if (k != "object" && k != "component")
                    fail(n,
                         "unknown key \"" + k + "\" in a component reference" + didYouMean(k, {"object", "component"}));
            auto o = j->find("object");
            if (o == j->end() || !o->is_string()) fail(n, "a component reference needs \"object\": a path");
            path = o->get<std::string>();
            if (auto c = j->find("component"); c != j->end()) {
                if (!c->is_string()) fail(n, "\"component\" must be a type name");
                type = c->get<std::string>();
            }
        } else if (j->is_string()) {
            path = j->get<std::string>();
            // "Path/componentType" when the last name is a component there, else a plain object path.
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos && slash > 0) {
                const std::string head = path.substr(0, slash), last = path.substr(slash + 1);
                GameObject* o = resolver_.findObject(head);
                // For "Door/Hinge", a Hinge component on Door wins over a child object called
                // Hinge. If neither exists the path is still split, so the error speaks of the
                // missing component, or of Door if that is missing too. The {"object": ...} form
                // skips this guess and can name the child.
                if ((o && findComponent(*o, last)) || !resolver_.findObject(path)) {
                    type = last;
                    path = head;
                }
            }
        } else {
            fail(n, "expected a component reference (\"Path/componentType\" or {\"object\", \"component\"}), got " +
                        shortJson(*j));
        }
        GameObject* o = object(n, path);
        const std::string wanted = neededType(slot);
        if (type.empty()) {
            // When several components would fit, the first in the object's own order is used.
            for (auto& c : o->components())
                if (slot.accepts(c.get())) {
                    slot.set(c.get());
                    return;
                }
            fail(n, "object \"" + path + "\" has no " + wanted + " component");
        }
        Component* c = findComponent(*o, type);
        if (!c)
            fail(n, "object \"" + path + "\" has no component \"" + type + "\"" +
                        didYouMean(type, componentTypeNames(*o)));
        // The component exists but has the wrong type, which the slot reports by returning false.
        if (!slot.set(c)) fail(n, "component \"" + type + "\" is not a " + wanted);
    }
    void write(const char* n, AssetSlot& slot) {
        const Json* j = valueFor(n);
        if (!j) return;
        if (j->is_null()) {
            slot.set(nullptr);
            return;
        }
        const std::string kind = assetKindName(slot.kind());
        if (!j->is_string()) fail(n, "expected a " + kind + " name, got " + shortJson(*j));
        const std::string name = j->get<std::string>();
        // Looked up by name and kind together, and the suggestions in the error come from the same
        // kind.
        const Asset* a = Assets::find(name, slot.kind());
        if (!a) fail(n, "no " + kind + " named \"" + name + "\"" + didYouMean(name, Assets::names(slot.kind())));
        slot.set(a);
    }
    void write(const char* n, ListSlot& slot) {
        const Json* j = valueFor(n);
        if (!j) return;
        if (!j->is_array()) fail(n, "expected a list [ ... ], got " + shortJson(*j));
        // Saved because lists can nest: visiting an element may come back into this method with
        // element_ already set.
        const Json* outer = element_;
        const std::string outerLabel = label_;
        // Labels build up through the levels, so an error in the first entry of the third inner
        // list of "waves" reads "waves[2][0]".
        const std::string base = outer ? label_ : std::string(n);
        // The list takes the length of the JSON array before its elements are visited, as
        // visitElement needs an element to write into. An empty array empties the list.
        slot.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            element_ = &(*j)[i];
            label_ = base + "[" + std::to_string(i) + "]";
            slot.visitElement(i, *this, n);
        }
        // Without this, the next field would receive the last list element instead of its own
        // value. A failure skips it, which does no harm because the writer is dropped with the
        // exception.
        element_ = outer;
        label_ = outerLabel;
    }

    // A null pointer means the key is absent; a JSON null comes back as a valid pointer to a null
    // value, and the callers tell the two apart.
    const Json* valueFor(const char* n) {
        if (element_) return element_;
        auto it = fields_.find(n);
        return it == fields_.end() ? nullptr : &*it;
    }
    [[noreturn]] void fail(const char* n, std::string message) {
        throw FieldFailure{{element_ ? label_ : std::string(n), std::move(message)}};
    }
    float real(const char* n, const Json& j) {
        if (!j.is_number()) fail(n, "expected a number, got " + shortJson(j));
        const double d = j.get<double>();
        const float f = static_cast<float>(d);
        // Checked after narrowing: 1e39 is a finite double but becomes infinite as a float.
        // Throwing here also keeps the old value in the field.
        if (!std::isfinite(f)) fail(n, "number out of range: " + shortJson(j));
        return f;
    }
    // Accepts lo to hi numbers inclusive, so callers may index the first lo entries without
    // checking. The form text goes into the error message.
    std::vector<float> numbers(const char* n, const Json& j, size_t lo, size_t hi, const char* form) {
        if (!j.is_array() || j.size() < lo || j.size() > hi)
            fail(n, std::string("expected ") + form + ", got " + shortJson(j));
        std::vector<float> out;
        for (auto& e : j) {
            if (!e.is_number()) fail(n, std::string("expected ") + form + " of numbers, got " + shortJson(j));
            out.push_back(real(n, e));
        }
        return out;
    }
    Color colour(const char* n, const Json& j) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            auto hex = [&](size_t at) -> float {
                unsigned v = 0;
                auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
                // from_chars stops at the first character that is not a digit, so "1g" would read
                // as 1; comparing the end pointer demands two hex digits.
                if (ec != std::errc() || p != s.data() + at + 2)
                    fail(n, "bad colour \"" + s + "\" (expected #rrggbb or #rrggbbaa)");
                return static_cast<float>(v) / 255.0f;
            };
            // The length is checked before hex runs, which keeps its two-character reads inside
            // the string. "#ff8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha 1 because
            // none was given.
            if (s.size() != 7 && s.size() != 9) fail(n, "bad colour \"" + s + "\" (expected #rrggbb or #rrggbbaa)");
            if (s[0] != '#') fail(n, "bad colour \"" + s + "\" (expected #rrggbb or #rrggbbaa)");
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        auto a = numbers(n, j, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
        // Numbers in a list are taken as they are, with no limit to the range 0 to 1.
        return {a[0], a[1], a[2], a.size() == 4 ? a[3] : 1.0f};
    }
    // Returns a valid object or throws, so callers use the result without a null check.
    GameObject* object(const char* n, const std::string& path) {
        if (path.empty()) fail(n, "empty object path");
        GameObject* o = resolver_.findObject(path);
        if (!o) fail(n, "no object \"" + path + "\"" + didYouMean(path, resolver_.objectPaths()));
        return o;
    }
    static std::string neededType(const ComponentRefSlot& slot) {
        if (const TypeInfo* t = TypeRegistry::find(std::type_index(slot.type()))) return t->name;
        return "suitable";
    }

    const Json& fields_;
    RefResolver& resolver_;
    // Null outside lists. While it is set, valueFor ignores names and fail reports label_ instead
    // of the field name.
    const Json* element_ = nullptr;
    std::string label_;
};

// Reads fields into JSON; inside a list each element lands in `element`.
class FieldReader final : public FieldVisitor {
public:
    // Keeps a view of the name, not a copy, so the caller's text must outlive the reader. An empty
    // name means no filter.
    explicit FieldReader(std::string_view only = {}) : only_(only) {}
    Json out = Json::object();
    Json element;
    void visit(const char* n, FieldRef f) override {
        std::visit([&](auto* x) { read(n, *x); }, f);
    }

private:
    void read(const char* n, bool& v) { put(n, v); }
    void read(const char* n, int& v) { put(n, v); }
    void read(const char* n, float& v) { put(n, tidyReal(v)); }
    void read(const char* n, std::string& v) { put(n, v); }
    void read(const char* n, Vec2& v) { put(n, Json::array({tidyReal(v.x), tidyReal(v.y)})); }
    void read(const char* n, Vec3& v) { put(n, Json::array({tidyReal(v.x), tidyReal(v.y), tidyReal(v.z)})); }
    void read(const char* n, Color& v) {
        // Written as four numbers even if the colour was set from a hex string.
        put(n, Json::array({tidyReal(v.r), tidyReal(v.g), tidyReal(v.b), tidyReal(v.a)}));
    }
    void read(const char* n, Ref<GameObject>& v) {
        GameObject* o = v.get();
        put(n, o ? Json(o->path()) : Json(nullptr));
    }
    void read(const char* n, ComponentRefSlot& slot) {
        Component* c = slot.get();
        // A component without an object has no path that could be resolved later, so it reads as
        // null.
        put(n, c && c->gameObject() ? Json(componentPath(*c)) : Json(nullptr));
    }
    void read(const char* n, AssetSlot& slot) {
        const Asset* a = slot.get();
        put(n, a ? Json(a->name()) : Json(nullptr));
    }
    void read(const char* n, ListSlot& slot) {
        // Skips the work of reading a list nobody asked for. Inside a list the filter does not
        // apply, since the outer field was already chosen.
        if (!inList_ && !wanted(n)) return;
        // A separate reader gives this list its own element slot, so an inner list cannot
        // overwrite what the outer one is collecting.
        FieldReader inner;
        inner.inList_ = true;
        Json arr = Json::array();
        for (size_t i = 0; i < slot.size(); ++i) {
            slot.visitElement(i, inner, n);
            arr.push_back(std::move(inner.element));
        }
        put(n, std::move(arr));
    }

    bool wanted(const char* n) const { return only_.empty() || only_ == n; }
    void put(const char* n, Json v) {
        if (inList_)
            element = std::move(v);
        else if (wanted(n))
            out[n] = std::move(v);
    }
    std::string_view only_;
    bool inList_ = false;
};

}  // namespace

GameObject* EngineResolver::findObject(std::string_view path) {
    // Without a running engine the lookup finds nothing, and the writer reports a missing object.
    return Engine::exists() ? Engine::current().find(path) : nullptr;
}

std::vector<std::string> EngineResolver::objectPaths() {
    std::vector<std::string> out;
    if (!Engine::exists()) return out;
    for (GameObject* r : Engine::current().roots()) collectPaths(*r, out);
    return out;
}

void collectPaths(const GameObject& object, std::vector<std::string>& out) {
    // A parent is listed before its children, depth first.
    out.push_back(object.path());
    for (GameObject* ch : object.children()) collectPaths(*ch, out);
}

std::optional<FieldError> applyFields(Component& c, const Json& fields, RefResolver& resolver) {
    if (!fields.is_object()) return FieldError{"", "expected \"fields\" to be an object of name: value"};
    // Names are checked before any value is written, so a misspelled key leaves the component
    // untouched. A bad value is found later, during writing, and fields visited before it keep
    // their new values.
    NameCollector names;
    c.reflect(names);
    for (auto& [key, _] : fields.items()) {
        bool known = false;
        for (auto& n : names.names) known = known || n == key;
        if (!known) return FieldError{key, "unknown field" + didYouMean(key, names.names)};
    }
    FieldWriter writer(fields, resolver);
    try {
        c.reflect(writer);
    } catch (FieldFailure& f) {
        return std::move(f.error);
    }
    return std::nullopt;
}

Json readFields(Component& c) {
    FieldReader r;
    c.reflect(r);
    return std::move(r.out);
}

std::optional<Json> readField(Component& c, std::string_view name) {
    // An empty name would switch the reader's filter off and read the whole component.
    if (name.empty()) return std::nullopt;
    FieldReader r(name);
    c.reflect(r);
    auto it = r.out.find(std::string(name));
    // Nothing returned means no such field; a cleared reference does exist and comes back as JSON
    // null.
    if (it == r.out.end()) return std::nullopt;
    return *it;
}

std::vector<std::string> fieldNames(Component& c) {
    NameCollector n;
    c.reflect(n);
    return n.names;
}

std::optional<Json> readValue(Component& c, std::string_view name) {
    // Fields from reflect come first, so one hides an inspect value of the same name.
    if (auto v = readField(c, name)) return v;
    // readField also returns nothing for an empty name, so it has to be caught again before the
    // reader below is built.
    if (name.empty()) return std::nullopt;
    FieldReader r(name);
    c.inspect(r);
    auto it = r.out.find(std::string(name));
    if (it == r.out.end()) return std::nullopt;
    return *it;
}

std::vector<std::string> valueNames(Component& c) {
    NameCollector n;
    c.reflect(n);
    c.inspect(n);
    return n.names;
}

std::string componentPath(const Component& c) {
    // The "Path/componentType" form that FieldWriter splits at the last slash. The "?" stands in
    // when the component is not on an object.
    return (c.gameObject() ? c.gameObject()->path() : std::string("?")) + "/" + c.typeName();
}

// Widening 0.1f directly gives 0.10000000149011612. Printing the shortest text that identifies the
// float and reading it back as a double gives 0.1, which still narrows to the same float.
double tidyReal(float f) {
    // Infinity and NaN have no such digits and pass through unchanged.
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buf, p, d);
    return d;
}

// Needs the exact type name; if an object has two components of that type, the first is returned.
Component* findComponent(const GameObject& object, std::string_view type) {
    for (auto& c : object.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

std::vector<std::string> componentTypeNames(const GameObject& object) {
    std::vector<std::string> out;
    for (auto& c : object.components()) out.push_back(c->typeName());
    return out;
}

}  // namespace dusk
