#include "platform/core/Reflect.h"

namespace dusk {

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
