#include "platform/core/Object.h"

namespace platform {

std::vector<uint32_t>& HandleTable::Generations() {
    static std::vector<uint32_t> generations = [] {
        std::vector<uint32_t> v;
        v.reserve(4096);
        return v;
    }();
    return generations;
}

std::vector<uint32_t>& HandleTable::FreeSlots() {
    static std::vector<uint32_t> slots = [] {
        std::vector<uint32_t> v;
        v.reserve(4096);
        return v;
    }();
    return slots;
}

HandleTable::Handle HandleTable::Allocate() {
    auto& gens = Generations();
    auto& free = FreeSlots();
    if (!free.empty()) {
        uint32_t index = free.back();
        free.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void HandleTable::Release(Handle h) {
    if (!IsAlive(h)) return;
    auto& gens = Generations();
    uint32_t next = gens[h.index] + 1;
    if (next == 0) next = 1; // generation 0 means "never alive"
    gens[h.index] = next;
    FreeSlots().push_back(h.index);
}

Object::Object() : handle(HandleTable::Allocate()) {}

Object::~Object() { HandleTable::Release(handle); }

void Object::ReleaseHandle() { HandleTable::Release(handle); }

} // namespace platform
