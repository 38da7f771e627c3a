/*
 * Hands out slots marked with a generation and recycles released ones, so a handle is alive only
 * while its generation matches its slot's.
 */
#include "platform/core/Object.h"

namespace platform {

HandleTable::Handle HandleTable::Allocate() {
    auto& gens = generations;
    auto& free = freeSlots;
    if (gens.capacity() == 0) gens.reserve(4096);
    if (!free.empty()) {
        uint32_t index = free.back();
        free.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void HandleTable::Release(Handle h) {
    // ReleaseHandle may run before the destructor; this check keeps the second release from
    // queuing the slot twice, which would give two objects the same handle.
    if (!IsAlive(h)) return;
    auto& gens = generations;
    uint32_t next = gens[h.index] + 1;
    if (next == 0) next = 1; // generation 0 means "never alive"
    gens[h.index] = next;
    freeSlots.push_back(h.index);
}

Object::Object() : handle(HandleTable::Allocate()) {}

Object::~Object() {
    HandleTable::Release(handle);
}

void Object::ReleaseHandle() {
    HandleTable::Release(handle);
}

} // namespace platform
