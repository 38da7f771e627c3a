// EffectQueue: the first-in first-out queue of effects waiting in a pool. A ring buffer that grows
// only when it is full, so handing effects out and taking them back never allocates once the pool
// is filled (a std::deque would allocate and free blocks as it cycles).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace game {

template <typename T> class EffectQueue {
public:
    int Count() const { return static_cast<int>(count); }
    bool Empty() const { return count == 0; }
    int Capacity() const { return static_cast<int>(slots.size()); }

    void Reserve(int capacity) {
        if (capacity > 0 && static_cast<size_t>(capacity) > slots.size())
            Regrow(static_cast<size_t>(capacity));
    }
    void Clear() {
        for (platform::Ref<T>& slot : slots) slot.Reset();
        head = 0;
        count = 0;
    }
    void Enqueue(platform::Ref<T> effect) {
        if (count == slots.size()) Regrow(slots.empty() ? 8 : slots.size() * 2);
        slots[(head + count) % slots.size()] = effect;
        ++count;
    }
    // The front entry, taken out; a null Ref when empty.
    platform::Ref<T> Dequeue() {
        if (count == 0) return {};
        platform::Ref<T> front = slots[head];
        slots[head].Reset();
        head = (head + 1) % slots.size();
        --count;
        return front;
    }
    // The entry at position i from the front (0 the next one out).
    platform::Ref<T> At(int i) const {
        if (i < 0 || static_cast<size_t>(i) >= count) return {};
        return slots[(head + static_cast<size_t>(i)) % slots.size()];
    }
    // How often this effect waits in the queue.
    int CountOf(const T* effect) const {
        int n = 0;
        for (size_t i = 0; i < count; ++i)
            if (slots[(head + i) % slots.size()].RawUnchecked() == effect) ++n;
        return n;
    }

private:
    void Regrow(size_t capacity) {
        std::vector<platform::Ref<T>> bigger(capacity);
        for (size_t i = 0; i < count; ++i) bigger[i] = slots[(head + i) % slots.size()];
        slots.swap(bigger);
        head = 0;
    }

    std::vector<platform::Ref<T>> slots;
    size_t head = 0;
    size_t count = 0;
};

} // namespace game
