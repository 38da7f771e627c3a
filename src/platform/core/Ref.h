// Ref<T>: a checked handle to an Object. It reads null as soon as its target is destroyed, so a
// persistent component that points into a track scene never dangles after the scene is unloaded.
// Checking costs one table lookup and compare; a Ref never allocates.
#pragma once

#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target) handle = static_cast<const Object*>(target)->GetHandle();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.RawUnchecked()), handle(other.GetHandle()) {}

    T* Get() const { return (ptr && HandleTable::IsAlive(handle)) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // Same target (alive or not): two refs to one destroyed object are still equal.
    template <typename U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(ptr) == static_cast<const void*>(o.RawUnchecked()) &&
               handle.index == o.GetHandle().index && handle.generation == o.GetHandle().generation;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    template <typename U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    void Reset() { *this = Ref(); }

    T* RawUnchecked() const { return ptr; }
    HandleTable::Handle GetHandle() const { return handle; }

private:
    T* ptr = nullptr;
    HandleTable::Handle handle{};
};

} // namespace platform
