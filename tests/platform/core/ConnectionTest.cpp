// Connections: a handler lives exactly as long as its connection, whichever of the event, the
// target and the connection goes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/ConnectionList.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

using platform::Connection;
using platform::ConnectionList;
using platform::Event;
using platform::EventBase;

namespace {

// Writes its name and the value to a log the test owns, so the entries show which handlers ran and
// in what order.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST(ConnectionTest, GoingOutOfScopeRemovesItsOwnEntryNotAnEqualOne) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::On); // by hand, before
    {
        Connection first = e.Connect(&a, &Listener::On);
        e.Add(&b, &Listener::On);
        EXPECT_TRUE(first.Connected());
        e.Invoke(1);
        EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "b:1"}));
    }
    log.clear();
    e.Invoke(2);
    // Remove would have taken the last equal entry; the connection took its own (the second).
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST(ConnectionTest, MovingKeepsTheHandlerAndAssigningOverAConnectionEndsIt) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    Connection kept;
    {
        Connection c = e.Connect(&a, &Listener::On);
        // The move hands the entry over to kept, so the end of this block, where c dies, must not
        // remove the handler.
        kept = std::move(c);
        EXPECT_TRUE(c.Empty()); // NOLINT(bugprone-use-after-move): a moved-from connection is empty
    }
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    // Assigning ends the connection kept held before; were the old entry left in place, the next
    // Invoke would log a:2 as well.
    kept = e.Connect(&b, &Listener::On);
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2"}));
    kept.Disconnect();
    kept.Disconnect(); // idempotent
    EXPECT_TRUE(e.Empty());
}

// Under the sanitizers a connection that touched its dead event would be a use after free.
TEST(ConnectionTest, AnEventThatDiesFirstLeavesItsConnectionsHarmless) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Connection c;
    ConnectionList list;
    {
        // Held by pointer so that the event dies at the end of this block while c and list,
        // declared outside, live on.
        auto e = std::make_unique<Event<int>>();
        c = e->Connect(&a, &Listener::On);
        list += e->Connect(&a, &Listener::On);
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(list.ConnectedCount(), 0u);
    c.Disconnect();
    list.Clear();
    // A new event, maybe at the same address, is not touched by the old connections.
    auto again = std::make_unique<Event<int>>();
    // Uses the same target and method as the old connections. If one of those matched by address
    // or by handler, it would remove this entry and the Invoke below would log nothing.
    Connection other = again->Connect(&a, &Listener::On);
    { Connection stale = std::move(c); }
    again->Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
}

// A Component, because its destruction through the world is what the event and the connection have
// to notice.
struct Probe : platform::Component {
    int calls = 0;
    void On(int) { ++calls; }
};

TEST(ConnectionTest, ATargetThatDiesFirstIsDroppedAndItsConnectionReadsDisconnected) {
    platform::Engine engine;
    auto* probe = engine.GetWorld().CreateGameObject("probe")->AddComponent<Probe>();
    Event<int> e;
    Connection c = e.Connect(probe, &Probe::On);
    engine.GetWorld().DestroyImmediate(probe->gameObject());
    // The connection reads disconnected as soon as the object is destroyed, before any Invoke; the
    // handler count is checked only after one.
    EXPECT_FALSE(c.Connected());
    e.Invoke(1);
    EXPECT_EQ(e.HandlerCount(), 0u);
    // The entry has already been dropped, so this call must find nothing to do.
    c.Disconnect();
}

// Ends its own connection from inside the handler. The connection exists only once Connect has
// returned, so own has to be set afterwards and before the first Invoke.
struct SelfCutting {
    std::vector<std::string>* log;
    Connection* own = nullptr;
    void On(int v) {
        log->push_back("cut:" + std::to_string(v));
        own->Disconnect();
    }
};

TEST(ConnectionTest, DisconnectingDuringInvokeTakesEffectFromTheNextCall) {
    std::vector<std::string> log;
    Event<int> e;
    Listener tail{&log, "tail"};
    SelfCutting cutter{&log};
    Connection c = e.Connect(&cutter, &SelfCutting::On);
    cutter.own = &c;
    Connection t = e.Connect(&tail, &Listener::On);
    e.Invoke(1);
    e.Invoke(2);
    // The tail still gets the first call although the entry before it was cut during that call; in
    // the second call only the tail is left.
    EXPECT_EQ(log, (std::vector<std::string>{"cut:1", "tail:1", "tail:2"}));
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(t.Connected());
}

// Has no target object, so releasing a target from a list must leave its connection alone.
void Free(int) {}

TEST(ConnectionTest, AListClearsEverythingItKeptAndReleasesOneTargetAlone) {
    std::vector<std::string> log;
    Event<int> e;
    Event<int> f;
    Listener a{&log, "a"}, b{&log, "b"};
    ConnectionList list;
    list += e.Connect(&a, &Listener::On);
    list += f.Connect(&a, &Listener::On);
    list += e.Connect(&b, &Listener::On);
    list += e.Connect(&Free);
    list += e.Connect(static_cast<Listener*>(nullptr), &Listener::On); // nothing to keep
    // Five connections were added, but the one with the null target is empty and isn't stored.
    EXPECT_EQ(list.Size(), 4u);
    list.Release(&a);
    // Both of a's connections go, though they belong to two different events; those of b and Free
    // stay. Free runs in the Invoke below as well but logs nothing.
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_TRUE(f.Empty());
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1"}));
    list.Clear();
    EXPECT_TRUE(e.Empty());
    EXPECT_TRUE(list.Empty());
}

TEST(ConnectionTest, TheCensusCountsTheLiveHandlersOfEveryEvent) {
    // The count covers all events in the process, so the test compares with this starting value
    // and not with zero.
    const size_t before = EventBase::LiveHandlers();
    std::vector<std::string> log;
    Listener a{&log, "a"};
    {
        Event<int> e;
        Event<> g;
        e.Add(&a, &Listener::On);
        Connection c = e.Connect(&a, &Listener::On);
        EXPECT_EQ(EventBase::LiveHandlers(), before + 2);
        c.Disconnect();
        EXPECT_EQ(EventBase::LiveHandlers(), before + 1);
    }
    // The handler added by hand was never removed: the event's own destruction has to take it off
    // the count.
    EXPECT_EQ(EventBase::LiveHandlers(), before);
}

} // namespace
