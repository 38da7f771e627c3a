// Connection: one handler's tie to the Event it was added to, handed back by Event::Connect; the
// handler stays in the event exactly as long as its connection lives.
//  - Going out of scope, Disconnect() or being assigned over removes that one handler entry, never
//    an equal entry that someone else added.
//  - Movable, not copyable: one owner per handler. A moved-from connection is empty.
//  - Safe in any order: when the event has been destroyed first, or the handler was dropped because
//    its target died, disconnecting does nothing.
//  - Disconnecting during the event's Invoke takes effect from the next call, as Remove does.
//  - Connected() tells whether the handler is still in its event (or queued to join it).
// A connection holds no pointer it follows without first checking the event's handle.
#pragma once

#include <cstdint>

#include "platform/core/Object.h"

namespace platform {

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : link(other.link) { other.link = {}; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            link = other.link;
            other.link = {};
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect();
    bool Connected() const;
    bool Empty() const { return link.event == nullptr; }
    // The object whose method the handler calls (null for a free function or an empty connection).
    const void* Target() const { return link.target; }

    // What an Event hands over; only Event makes these.
    enum class Op { Remove, Query };
    using Control = bool (*)(void* event, uint32_t id, Op op);
    struct Link {
        void* event = nullptr;
        HandleTable::Handle eventHandle{};
        uint32_t id = 0;
        const void* target = nullptr;
        Control control = nullptr;
    };
    explicit Connection(const Link& l) : link(l) {}

private:
    Link link;
};

} // namespace platform
