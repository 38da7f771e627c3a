/*
 * Checks the order in which an Event calls its handlers and what happens when handlers are added,
 * removed, nested or destroyed. Handlers append a line to one shared journal, and each test
 * compares the whole journal, so a missing, extra or misplaced call shows up. The rule behind most
 * cases is that an Invoke works through the handlers as they stood when it began, apart from those
 * whose object has been destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

using platform::Event;

namespace {

// Global because a free function has no object through which to reach the log. It is set only
// between SetUp and TearDown, so handlers must not run outside a fixture test.
std::vector<std::string>* journal = nullptr;

struct Listener {
    std::string name;
    void On(int v) { journal->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { journal->push_back(name + "/other:" + std::to_string(v)); }
};

void FreeHandler(int v) {
    journal->push_back("free:" + std::to_string(v));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

TEST_F(EventTest, CallsHandlersInOrderAddedAndNothingWhenEmpty) {
    Event<int> e;
    e.Invoke(1);
    EXPECT_TRUE(log.empty());
    Listener a{"a"}, b{"b"};
    // b goes in before a, so that the expected order can only come from the order of adding.
    e.Add(&b, &Listener::On);
    e.Add(&FreeHandler);
    e.Add(&a, &Listener::On);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2", "free:2", "a:2"}));
}

TEST_F(EventTest, DuplicatesRunTwiceAndRemoveTakesOutTheLastMatch) {
    Event<int> e;
    Listener a{"a"}, b{"b"};
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Add(&a, &Listener::Other); // same object, other method: a different handler
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a/other:1"}));
    log.clear();
    e.Remove(&a, &Listener::On);
    e.Invoke(2);
    // One of the two equal entries is gone: the later one, so b still follows the first a.
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a/other:2"}));
    e.Remove(&a, &Listener::On);
    e.Remove(&a, &Listener::On); // nothing left to remove: no effect
    log.clear();
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:3", "a/other:3"}));
}

// Handlers that work on the very event that is calling them. The pointers are borrowed from the
// test, and a test may leave null those its handlers don't use.
struct SelfEditing {
    Event<int>* event = nullptr;
    Listener* late = nullptr;
    Listener* victim = nullptr;
    void AddLate(int v) {
        journal->push_back("adder:" + std::to_string(v));
        event->Add(late, &Listener::On);
    }
    void RemoveVictim(int v) {
        journal->push_back("remover:" + std::to_string(v));
        event->Remove(victim, &Listener::On);
    }
    void Nested(int v) {
        journal->push_back("nested:" + std::to_string(v));
        // The value counts down and stops the recursion at zero.
        if (v > 0) event->Invoke(v - 1);
    }
};

TEST_F(EventTest, ChangesDuringInvokeTakeEffectFromTheNextCall) {
    Event<int> e;
    Listener late{"late"}, victim{"victim"};
    SelfEditing s{&e, &late, &victim};
    e.Add(&s, &SelfEditing::AddLate);
    e.Add(&s, &SelfEditing::RemoveVictim);
    e.Add(&victim, &Listener::On);
    e.Invoke(1);
    // The victim removed during the call still ran; the handler added during it did not.
    EXPECT_EQ(log, (std::vector<std::string>{"adder:1", "remover:1", "victim:1"}));
    log.clear();
    // Left in place, the adder would add late a second time. With both editors gone and the victim
    // already removed, the single late entry is all that remains.
    e.Remove(&s, &SelfEditing::AddLate);
    e.Remove(&s, &SelfEditing::RemoveVictim);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late:2"}));
}

TEST_F(EventTest, NestedInvokeSeesItsOwnSnapshot) {
    Event<int> e;
    Listener tail{"tail"};
    SelfEditing s{&e, &tail, nullptr};
    e.Add(&s, &SelfEditing::Nested);
    e.Add(&tail, &Listener::On);
    e.Invoke(1);
    // The inner Invoke(0) runs to its end, tail included, before the outer call gets to its own
    // tail, so tail:0 comes before tail:1.
    EXPECT_EQ(log, (std::vector<std::string>{"nested:1", "nested:0", "tail:0", "tail:1"}));
}

// Reads the name of its game object, so calling it after the object is destroyed would touch freed
// memory.
struct Probe : platform::Component {
    void On(int v) { journal->push_back(gameObject()->name + ":" + std::to_string(v)); }
};

TEST_F(EventTest, HandlerOfADestroyedObjectIsSkippedAndDropped) {
    platform::Engine engine;
    auto& world = engine.GetWorld();
    auto* a = world.CreateGameObject("a")->AddComponent<Probe>();
    auto* b = world.CreateGameObject("b")->AddComponent<Probe>();
    Event<int> e;
    e.Add(a, &Probe::On);
    e.Add(b, &Probe::On);
    EXPECT_EQ(e.HandlerCount(), 2u);
    world.DestroyImmediate(a->gameObject());
    e.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7"}));
    // The dead entry has been dropped from the list as well as skipped, which leaves only b.
    EXPECT_EQ(e.HandlerCount(), 1u);
}

} // namespace
