// Base of everything a Ref can point at (game objects and components). Each object owns one slot
// of the handle table; destroying the object bumps the slot's generation, which turns every Ref to
// it null at once, long before its memory is given back.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class HandleTable {
public:
    struct Handle {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    static Handle Allocate();
    // Ends the life of the handle: every Ref holding it reads null from now on. The slot is reused.
    static void Release(Handle h);
    static bool IsAlive(Handle h) {
        return h.index < generations.size() && generations[h.index] == h.generation && h.generation != 0;
    }

private:
    // Constant-initialised (vector's default constructor is constexpr), so usable from any static
    // initialiser; a check is a bounds test and a compare.
    static inline std::vector<uint32_t> generations;
    static inline std::vector<uint32_t> freeSlots;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return HandleTable::IsAlive(handle); }
    HandleTable::Handle GetHandle() const { return handle; }
    // Kills the handle; called by the world when the object is destroyed.
    void ReleaseHandle();

private:
    HandleTable::Handle handle;
};

} // namespace platform
