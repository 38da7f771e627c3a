// DelayLine<T>: remembers what was seen, stamped with the game time it was seen at, so that a
// driver with a reaction time acts on the newest sight that is at least that old. Fixed capacity,
// chosen once (Reserve): pushing never allocates. When full, the oldest sight is dropped, so a
// very fast frame rate shortens the delay rather than growing the buffer.
#pragma once

#include <cstddef>
#include <vector>

namespace game {

template <typename T> class DelayLine {
public:
    void Reserve(size_t capacity) {
        entries.assign(capacity > 0 ? capacity : 1, Entry{});
        Clear();
    }
    void Clear() {
        first = 0;
        count = 0;
    }
    size_t Count() const { return count; }
    size_t Capacity() const { return entries.size(); }

    // time must not run backwards between pushes.
    void Push(float time, const T& value) {
        if (entries.empty()) Reserve(1);
        if (count == entries.size()) {
            first = (first + 1) % entries.size();
            --count;
        }
        entries[(first + count) % entries.size()] = Entry{time, value};
        ++count;
    }

    // The newest value seen at or before time - delay; the oldest one kept when every value is
    // newer than that (a driver that has only just started looking); null when nothing was pushed.
    const T* Delayed(float time, float delay) const {
        if (count == 0) return nullptr;
        const float wanted = time - delay;
        const T* found = &entries[first].value;
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = entries[(first + i) % entries.size()];
            if (e.time > wanted) break;
            found = &e.value;
        }
        return found;
    }

private:
    struct Entry {
        float time = 0.0f;
        T value{};
    };
    std::vector<Entry> entries;
    size_t first = 0;
    size_t count = 0;
};

} // namespace game
