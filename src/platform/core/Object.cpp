#include "platform/core/Object.h"

#include <set>
#include <string>

#include "platform/core/Log.h"

namespace dusk {

HandleTable::Table& HandleTable::table() {
    static Table t;
    return t;
}

HandleTable::Id HandleTable::acquire(Object* o) {
    auto& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = o;
    return {index, t.slots[index].generation};
}

void HandleTable::release(Id id) {
    auto& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    t.freeList.push_back(id.index);
}

void reportEmptyRef(const std::type_info& type) {
    // Once per type: a missing reference used every frame would otherwise flood the log.
    static std::set<std::string> reported;
    if (reported.insert(type.name()).second) log(std::string("empty reference to ") + type.name() + " used; ignored");
}

}  // namespace dusk
