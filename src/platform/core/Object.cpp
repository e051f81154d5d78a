/*
 * Keeps the table that turns object ids into pointers, and makes type names readable. Object's
 * constructor acquires a slot and its destructor releases it; freed slots are reused under a
 * higher generation, which tells old ids from new ones.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <string_view>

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
    // A stale id must not free a slot that has a new owner, nor put its index on the free list
    // twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // An id {1, 1} stops resolving here: the slot moves to generation 2, and its next owner gets
    // {1, 2}.
    ++s.generation;
    t.freeList.push_back(id.index);
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : type.name();
    // The demangler allocates with malloc; on failure d is null, which free() accepts.
    std::free(d);
    for (const char* ns : {"dusk::", "(anonymous namespace)::"})
        for (size_t at; (at = name.find(ns)) != std::string::npos;) name.erase(at, std::string_view(ns).size());
    return name;
}

}  // namespace dusk
