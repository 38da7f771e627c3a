// Event<Args...>: an ordered list of handlers.
//  - Invoke calls the handlers in the order they were added; with no handlers nothing happens.
//  - Invoke works on a snapshot: handlers added or removed during a call (also from nested calls)
//    take effect from the next call, in the order those changes were made.
//  - Adding the same handler twice makes it run twice; Remove takes out one matching entry, the one
//    added last.
//  - A handler bound to an Object that has been destroyed is skipped and dropped.
//  - Connect adds a handler and hands back its Connection: the handler goes when the connection
//    goes (or is disconnected), whichever of the event, the target and the connection dies first.
// A handler is a member function bound to its object (comparable, so it can be removed) or a free
// function. Invoke never allocates; changes made during a call use a reserved queue.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/EventBase.h"
#include "platform/core/Object.h"

namespace platform {

template <typename... Args> class Event : public EventBase {
public:
    Event() : EventBase(&CountLive) { pending.reserve(4); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds the handler and ties it to the connection handed back (empty for a null target).
    template <typename T, typename M> [[nodiscard]] Connection Connect(T* target, M method) {
        if (!target) return {};
        return Tie(MakeMember(target, method));
    }
    [[nodiscard]] Connection Connect(void (*function)(Args...)) {
        if (!function) return {};
        return Tie(MakeFree(function));
    }

    template <typename T, typename M> void Add(T* target, M method) {
        if (target) Change(Op::Add, MakeMember(target, method));
    }
    template <typename T, typename M> void Remove(T* target, M method) {
        if (target) Change(Op::Remove, MakeMember(target, method));
    }
    void Add(void (*function)(Args...)) {
        if (function) Change(Op::Add, MakeFree(function));
    }
    void Remove(void (*function)(Args...)) {
        if (function) Change(Op::Remove, MakeFree(function));
    }

    void Invoke(Args... args) {
        if (handlers.empty()) return;
        ++depth;
        const size_t count = handlers.size();
        for (size_t i = 0; i < count; ++i) {
            const Handler& h = handlers[i];
            if (h.checked && !HandleTable::IsAlive(h.handle)) {
                sawDead = true;
                continue;
            }
            h.call(h, args...);
        }
        if (--depth == 0) Settle();
    }

    // Live handlers (dead targets not counted). Used by tests that check a teardown left nothing.
    size_t HandlerCount() const {
        size_t n = 0;
        for (const Handler& h : handlers)
            if (!h.checked || HandleTable::IsAlive(h.handle)) ++n;
        return n;
    }
    bool Empty() const { return HandlerCount() == 0; }
    template <typename T, typename M> size_t CountOf(T* target, M method) const {
        Handler probe = MakeMember(target, method);
        size_t n = 0;
        for (const Handler& h : handlers)
            if (h == probe && (!h.checked || HandleTable::IsAlive(h.handle))) ++n;
        return n;
    }
    void Clear() {
        if (depth > 0) {
            for (const Handler& h : handlers) pending.push_back({Op::Remove, h});
        } else {
            handlers.clear();
        }
    }

private:
    struct Handler {
        void* target = nullptr;
        uint32_t id = 0; // names one entry for its Connection; not part of equality
        HandleTable::Handle handle{};
        bool checked = false;
        alignas(void*) unsigned char method[2 * sizeof(void*)]{};
        void (*call)(const Handler&, Args...) = nullptr;

        bool operator==(const Handler& o) const {
            return target == o.target && call == o.call && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    enum class Op { Add, Remove, RemoveId };
    struct PendingChange {
        Op op;
        Handler handler;
    };

    template <typename T, typename M> static void CallMember(const Handler& h, Args... args) {
        M m;
        std::memcpy(&m, h.method, sizeof(M));
        (static_cast<T*>(h.target)->*m)(args...);
    }
    static void CallFree(const Handler& h, Args... args) {
        void (*f)(Args...);
        std::memcpy(&f, h.method, sizeof(f));
        f(args...);
    }

    template <typename T, typename M> static Handler MakeMember(T* target, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Event handlers are member functions");
        static_assert(sizeof(M) <= sizeof(Handler::method), "member function pointer too large");
        Handler h;
        h.target = static_cast<void*>(target);
        if constexpr (std::is_base_of_v<Object, T>) {
            h.checked = true;
            h.handle = static_cast<const Object*>(target)->GetHandle();
        }
        std::memcpy(h.method, &method, sizeof(M));
        h.call = &CallMember<T, M>;
        return h;
    }
    static Handler MakeFree(void (*function)(Args...)) {
        Handler h;
        std::memcpy(h.method, &function, sizeof(function));
        h.call = &CallFree;
        return h;
    }

    Connection Tie(Handler h) {
        h.id = ++lastId;
        Change(Op::Add, h);
        Connection::Link link;
        link.event = this;
        link.eventHandle = EventHandle();
        link.id = h.id;
        link.target = h.target;
        link.control = &Control;
        return Connection(link);
    }
    static bool Control(void* event, uint32_t id, Connection::Op op) {
        auto* self = static_cast<Event*>(event);
        if (op == Connection::Op::Remove) {
            Handler h;
            h.id = id;
            self->Change(Op::RemoveId, h);
            return true;
        }
        // Settled entries first, then the queue in its order: the last word on the id wins.
        bool held = false;
        for (const Handler& h : self->handlers)
            if (h.id == id) held = !h.checked || HandleTable::IsAlive(h.handle);
        for (const PendingChange& c : self->pending) {
            if (c.op == Op::Add && c.handler.id == id) held = true;
            if (c.op == Op::RemoveId && c.handler.id == id) held = false;
        }
        return held;
    }
    static size_t CountLive(const EventBase& e) { return static_cast<const Event&>(e).HandlerCount(); }

    void Change(Op op, const Handler& h) {
        if (depth > 0) {
            pending.push_back({op, h});
            return;
        }
        Apply(op, h);
    }
    void Apply(Op op, const Handler& h) {
        if (op == Op::Add) {
            handlers.push_back(h);
            return;
        }
        if (op == Op::RemoveId) {
            std::erase_if(handlers, [&](const Handler& e) { return e.id == h.id; });
            return;
        }
        for (size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i] == h) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Settle() {
        for (const PendingChange& c : pending) Apply(c.op, c.handler);
        pending.clear();
        if (sawDead) {
            sawDead = false;
            std::erase_if(handlers,
                          [](const Handler& h) { return h.checked && !HandleTable::IsAlive(h.handle); });
        }
    }

    std::vector<Handler> handlers;
    std::vector<PendingChange> pending;
    int depth = 0;
    bool sawDead = false;
    uint32_t lastId = 0;
};

} // namespace platform
