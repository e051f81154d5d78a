#include "platform/core/Reflect.h"

#include "platform/core/Component.h"

namespace dusk {

namespace {
class OperationFinder final : public NullFieldVisitor {
public:
    explicit OperationFinder(std::string_view name) : name_(name) {}
    std::function<void()> found;
    std::vector<std::string> names;
    void operation(const char* n, const std::function<void()>& fn) override {
        names.emplace_back(n);
        if (!found && name_ == n) found = fn;
    }

private:
    std::string_view name_;
};
}  // namespace

std::function<void()> findOperation(Component& c, std::string_view name) {
    OperationFinder f(name);
    c.reflect(f);
    return f.found;
}

std::vector<std::string> operationNames(Component& c) {
    OperationFinder f({});
    c.reflect(f);
    return f.names;
}

TypeRegistry::Store& TypeRegistry::store() {
    static Store s;
    return s;
}

void TypeRegistry::add(TypeInfo info) {
    auto& s = store();
    s.byType.insert_or_assign(info.type, info.name);
    s.byName.insert_or_assign(info.name, std::move(info));
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& m = store().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    auto& s = store();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : find(it->second);
}

std::vector<std::string> TypeRegistry::names() {
    std::vector<std::string> out;
    for (auto& [n, _] : store().byName) out.push_back(n);
    return out;
}

}  // namespace dusk
