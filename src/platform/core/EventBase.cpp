/*
 * Keeps live events on a doubly linked list headed by first, which LiveHandlers walks, summing
 * what each event's countLive returns.
 */
#include "platform/core/EventBase.h"

namespace platform {

EventBase::EventBase(CountFn liveCount) : handle(HandleTable::Allocate()), countLive(liveCount) {
    next = first;
    if (first) first->prev = this;
    first = this;
}

EventBase::~EventBase() {
    // Without a prev this event is the head, so first moves on.
    if (prev)
        prev->next = next;
    else
        first = next;
    if (next) next->prev = prev;
    HandleTable::Release(handle);
}

size_t EventBase::LiveHandlers() {
    size_t n = 0;
    for (const EventBase* e = first; e; e = e->next) n += e->countLive(*e);
    return n;
}

} // namespace platform
