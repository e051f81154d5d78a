/*
 * Finds component operations by name, converts their arguments, parses scene bindings and keeps
 * the registry of component types. Lookup runs a component's reflect() with a visitor that ignores
 * fields and records operations, so nothing is cached and each lookup walks the whole list.
 * parseBinding() turns a fixed argument into an OperationArg, the same form that argFits() tests
 * and argNumber(), argFlag() and argText() convert. The registry is one static store filled
 * through add().
 */
#include "platform/core/Reflect.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Component.h"

namespace dusk {

OperationArg OperationArg::of(double d) {
    char b[32];
    // The number stays exact, but its text has at most six significant digits: 1234567 becomes
    // "1.23457e+06".
    std::snprintf(b, sizeof b, "%g", d);
    return {Kind::Number, d != 0, d, b};
}

const char* argTypeName(ArgType t) {
    switch (t) {
        case ArgType::None:
            return "nothing";
        case ArgType::Bool:
            return "true or false";
        case ArgType::Int:
            return "a whole number";
        case ArgType::Float:
            return "a number";
        case ArgType::String:
            return "a text";
    }
    return "?";
}

bool argFits(const OperationArg& a, ArgType t) {
    using K = OperationArg::Kind;
    switch (t) {
        case ArgType::None:
            return true;  // an argument it does not take is dropped
        case ArgType::Bool:
            return a.kind == K::Flag || a.kind == K::Number;
        case ArgType::Int:
            // 2.0 fits and 2.5 does not, so a fraction is refused rather than rounded; a flag
            // counts as 1 or 0.
            return (a.kind == K::Number && std::floor(a.number) == a.number) || a.kind == K::Flag;
        case ArgType::Float:
            return a.kind == K::Number || a.kind == K::Flag;
        case ArgType::String:
            // Numbers and flags fit too, because they carry their own text form.
            return a.kind != K::None;
    }
    return false;
}

namespace detail {
double argNumber(const OperationArg& a) {
    if (a.kind == OperationArg::Kind::Flag) return a.flag ? 1 : 0;
    // Text that does not start with a number gives 0.
    if (a.kind == OperationArg::Kind::Text) return std::strtod(a.text.c_str(), nullptr);
    return a.number;
}
bool argFlag(const OperationArg& a) {
    if (a.kind == OperationArg::Kind::Number) return a.number != 0;
    if (a.kind == OperationArg::Kind::Text) return a.text == "true";
    return a.flag;
}
std::string argText(const OperationArg& a) { return a.text; }
}  // namespace detail

namespace {
class OperationFinder final : public NullFieldVisitor {
public:
    explicit OperationFinder(std::string_view name) : name_(name) {}
    FoundOperation found;
    std::vector<std::string> names;
    void operation(const char* n, const std::function<void()>& fn) override {
        names.emplace_back(n);
        // The first match wins. fn is copied into the wrapper because the reference may be to a
        // temporary that ends with this call.
        if (!found && name_ == n) found = {ArgType::None, [fn](const OperationArg&) { fn(); }};
    }
    void operationWithArgument(const char* n, ArgType type,
                               const std::function<void(const OperationArg&)>& fn) override {
        names.emplace_back(n);
        if (!found && name_ == n) found = {type, fn};
    }

private:
    std::string_view name_;
};
}  // namespace

FoundOperation findAnyOperation(Component& c, std::string_view name) {
    OperationFinder f(name);
    c.reflect(f);
    return f.found;
}

std::function<void()> findOperation(Component& c, std::string_view name) {
    FoundOperation op = findAnyOperation(c, name);
    if (!op) return {};
    // The empty argument converts to 0, false or "", so an operation with a parameter can run
    // without one being given.
    return [call = op.call] { call(OperationArg{}); };
}

std::vector<std::string> operationNames(Component& c) {
    // The search name is left empty because only the collected names are used.
    OperationFinder f({});
    c.reflect(f);
    return f.names;
}

std::string parseBinding(std::string_view text, Binding& out) {
    out = {};
    std::string_view head = text;
    if (!head.empty() && head.back() == ')') {
        const size_t open = head.rfind('(');
        if (open == std::string_view::npos) return "a ')' without its '('";
        // In "choose(2)" the bracket is at index 6 of 9 characters, so 9 - 6 - 2 = 1 character is
        // taken. Empty brackets count as no fixed argument.
        std::string arg(head.substr(open + 1, head.size() - open - 2));
        head = head.substr(0, open);
        if (!arg.empty()) {
            out.hasFixedArg = true;
            char* end = nullptr;
            // The whole text must be consumed to count as a number: 2 does, while 2x and inf end
            // up as text. Written in quotes, even 2 stays a text.
            const double d = std::strtod(arg.c_str(), &end);
            if (arg == "true" || arg == "false")
                out.fixedArg = OperationArg::of(arg == "true");
            else if (end && *end == '\0' && std::isfinite(d))
                out.fixedArg = OperationArg::of(d);
            else if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
                out.fixedArg = OperationArg::of(arg.substr(1, arg.size() - 2));
            else
                out.fixedArg = OperationArg::of(arg);
        }
    }
    // The argument is already cut off, so slashes and dots in it do not count. Searching from the
    // end lets the object path keep its own slashes: Canvas/Menu/MainMenuSelectScheme.choose gives
    // the object Canvas/Menu.
    const size_t slash = head.rfind('/');
    const size_t dot = head.rfind('.');
    // Each of the three parts must be nonempty, and the last dot must follow the last slash.
    if (slash == std::string_view::npos || dot == std::string_view::npos || dot < slash || dot + 1 >= head.size() ||
        dot == slash + 1 || slash == 0)
        return "not of the form Object/componentType.operation";
    out.object = std::string(head.substr(0, slash));
    out.component = std::string(head.substr(slash + 1, dot - slash - 1));
    out.operation = std::string(head.substr(dot + 1));
    return {};
}

TypeRegistry::Store& TypeRegistry::store() {
    // Built on first use, since static registrars in other source files may run before this file's
    // own statics are set up.
    static Store s;
    return s;
}

void TypeRegistry::add(TypeInfo info) {
    auto& s = store();
    // This goes first because the next statement moves info away. A repeated name replaces the
    // earlier entry.
    s.byType.insert_or_assign(info.type, info.name);
    s.byName.insert_or_assign(info.name, std::move(info));
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& m = store().byName;
    auto it = m.find(name);
    // The pointer stays valid as other types are added, since map nodes do not move; adding the
    // same name again overwrites what it points at.
    return it == m.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    auto& s = store();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : find(it->second);
}

std::vector<std::string> TypeRegistry::names() {
    std::vector<std::string> out;
    // The map keeps its keys sorted, so the names come out in order whatever the order of
    // registration.
    for (auto& [n, _] : store().byName) out.push_back(n);
    return out;
}

}  // namespace dusk
