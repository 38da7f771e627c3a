/*
 * Both methods reach the event through link.control, and only while eventHandle is alive.
 */
#include "platform/core/Connection.h"

namespace platform {

void Connection::Disconnect() {
    if (!link.event) return;
    if (HandleTable::IsAlive(link.eventHandle)) link.control(link.event, link.id, Op::Remove);
    // Emptying the link makes a second Disconnect do nothing.
    link = {};
}

bool Connection::Connected() const {
    return link.event && HandleTable::IsAlive(link.eventHandle) &&
           link.control(link.event, link.id, Op::Query);
}

} // namespace platform
