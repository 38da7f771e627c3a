// EventBase: what every Event<Args...> shares whatever its arguments.
//  - A handle of its own in the handle table, alive from construction to destruction, so a
//    Connection can tell that its event has gone before it touches it.
//  - A place in the census of live events: LiveHandlers() sums the live handlers of every event of
//    the program, so a test can check that a teardown left nothing behind without naming events.
// Events are made and destroyed on the main thread, like the objects that hold them.
#pragma once

#include <cstddef>

#include "platform/core/Object.h"

namespace platform {

class EventBase {
public:
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    HandleTable::Handle EventHandle() const { return handle; }
    // Live handlers of every event in the program (handlers of destroyed targets not counted).
    static size_t LiveHandlers();

protected:
    using CountFn = size_t (*)(const EventBase&);
    explicit EventBase(CountFn liveCount);
    ~EventBase();

private:
    HandleTable::Handle handle;
    CountFn countLive;
    EventBase* prev = nullptr;
    EventBase* next = nullptr;
    static inline EventBase* first = nullptr;
};

} // namespace platform
