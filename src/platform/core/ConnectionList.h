// ConnectionList: the connections one owner made, released together: a race's wiring, or the
// links one Setup* operation of a component recorded for its Unlink* to release.
//  - Keep takes a connection over (an empty one is not kept).
//  - Clear disconnects every connection, in the order they were kept; Release(target) only those
//    whose handler is bound to that target, so an Unlink* with one target leaves others alone.
// Keeping allocates (the list grows while a race is built); releasing does not.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace platform {

class ConnectionList {
public:
    ConnectionList() = default;
    ConnectionList(const ConnectionList&) = delete;
    ConnectionList& operator=(const ConnectionList&) = delete;
    ~ConnectionList() { Clear(); }

    void Keep(Connection connection) {
        if (!connection.Empty()) links.push_back(std::move(connection));
    }
    ConnectionList& operator+=(Connection connection) {
        Keep(std::move(connection));
        return *this;
    }
    void Clear() {
        for (Connection& c : links) c.Disconnect();
        links.clear();
    }
    void Release(const void* target) {
        if (!target) return;
        for (Connection& c : links)
            if (c.Target() == target) c.Disconnect();
        std::erase_if(links, [](const Connection& c) { return c.Empty(); });
    }
    size_t Size() const { return links.size(); }
    bool Empty() const { return links.empty(); }
    // Connections whose handler is still in its event.
    size_t ConnectedCount() const {
        size_t n = 0;
        for (const Connection& c : links) n += c.Connected() ? 1 : 0;
        return n;
    }

private:
    std::vector<Connection> links;
};

} // namespace platform
