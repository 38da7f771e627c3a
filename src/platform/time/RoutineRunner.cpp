/*
 * Keeps started coroutines in start order, resumes those whose wait is over, and recycles the
 * memory of their frames. Start and both Run passes go through Resume, which reports whether the
 * routine ended or waits again. An ended entry only loses its handle at first. While depth is
 * above zero the list is not shortened, so the indexes of a running pass stay valid; the outermost
 * call compacts it.
 */
#include "platform/time/RoutineRunner.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/time/Time.h"

namespace platform {

namespace {
// Size classes for routine frames; anything bigger goes to the heap directly.
constexpr std::array<std::size_t, 5> kClasses{256, 512, 1024, 2048, 4096};
struct FreeListSet {
    std::array<std::vector<void*>, kClasses.size()> lists;
    ~FreeListSet() {
        for (auto& list : lists)
            for (void* p : list) ::operator delete(p);
    }
};
std::array<std::vector<void*>, kClasses.size()>& FreeLists() {
    static FreeListSet set;
    return set.lists;
}
int ClassOf(std::size_t size) {
    // Picks the smallest class that fits: 300 bytes gives class 1, a 512-byte block, while 5000
    // bytes gives -1 and bypasses the lists.
    for (std::size_t i = 0; i < kClasses.size(); ++i)
        if (size <= kClasses[i]) return static_cast<int>(i);
    return -1;
}
} // namespace

void* RoutineFrameAllocator::Allocate(std::size_t size) {
    int c = ClassOf(size);
    if (c < 0) return ::operator new(size);
    auto& list = FreeLists()[static_cast<std::size_t>(c)];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(kClasses[static_cast<std::size_t>(c)]);
}

// The size must be the one passed to Allocate, since it alone decides which list takes the block.
// A wrong size could hand out a block too small for its class.
void RoutineFrameAllocator::Free(void* p, std::size_t size) {
    int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(p);
        return;
    }
    auto& list = FreeLists()[static_cast<std::size_t>(c)];
    // Capacity grows from 0 to 16, then to 48, so most returns need no allocation.
    if (list.capacity() == list.size()) list.reserve(list.size() * 2 + 16);
    list.push_back(p);
}

double RoutineNowGameTime() {
    return Time::GameTimeExact();
}
double RoutineNowRealTime() {
    return Time::RealTimeExact();
}
uint64_t RoutineNowFrame() {
    return Time::FrameCount();
}

RoutineRunner::RoutineRunner() {
    entries.reserve(64);
}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

RoutineHandle RoutineRunner::Start(Routine routine, const Object* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry e;
    e.id = nextId++;
    e.handle = h;
    if (owner) {
        e.owned = true;
        e.owner = owner->GetHandle();
    }
    entries.push_back(e);
    // The entry may move while the first step runs (a nested Start), so resume by id.
    RoutineHandle result{e.id};
    size_t index = entries.size() - 1;
    ++depth;
    bool alive = Resume(entries[index]);
    --depth;
    if (!alive) needsCompact = true;
    if (depth == 0 && needsCompact) Compact();
    return result;
}

bool RoutineRunner::Resume(Entry& entry) {
    // Copied first, because a nested Start may reallocate entries and leave the reference
    // dangling.
    uint64_t id = entry.id;
    Routine::Handle h = entry.handle;
    // Saved so that after a nested Start the outer routine counts as running again.
    uint64_t previous = running;
    running = id;
    h.promise().wait = RoutineWait::None;
    h.resume();
    running = previous;
    // entries may have grown: find the entry again.
    for (Entry& e : entries) {
        if (e.id != id) continue;
        // A routine that stopped itself may have suspended on a new wait; its frame is destroyed
        // here all the same.
        if (e.stopRequested || h.done()) {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            return false;
        }
        return true;
    }
    return false;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (!handle.Valid()) return;
    for (Entry& e : entries) {
        if (e.id != handle.id || !e.handle) continue;
        // A coroutine cannot be destroyed while its own body executes, so it is only flagged, and
        // Resume destroys it once control returns.
        if (running == e.id) {
            e.stopRequested = true;
            return;
        }
        e.handle.destroy();
        e.handle = {};
        needsCompact = true;
        if (depth == 0) Compact();
        return;
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (const Entry& e : entries)
        if (e.id == handle.id && e.handle && !e.stopRequested) return true;
    return false;
}

void RoutineRunner::StopAll() {
    for (Entry& e : entries) {
        if (e.handle && running != e.id) {
            e.handle.destroy();
            e.handle = {};
        } else if (e.handle) {
            e.stopRequested = true;
        }
    }
    needsCompact = true;
    if (depth == 0) Compact();
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (const Entry& e : entries)
        if (e.handle && !e.stopRequested) ++n;
    return n;
}

void RoutineRunner::RunFrameWaits(uint64_t frame, double gameTime, double realTime) {
    ++depth;
    // Routines started during the pass have already run their first step and are not looked at
    // until a later pass.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (!e.handle || DropIfOwnerGone(e)) continue;
        const auto& p = e.handle.promise();
        bool ready = false;
        switch (p.wait) {
        // A wait begun in frame 10 is not ready in frame 10 but is in 11. A timed wait of 2 s
        // begun at time 5 is ready once the clock reaches 7.
        case RoutineWait::NextFrame: ready = frame > p.waitFrame; break;
        case RoutineWait::GameSeconds: ready = gameTime >= p.until; break;
        case RoutineWait::RealSeconds: ready = realTime >= p.until; break;
        default: break;
        }
        if (ready && !Resume(entries[i])) needsCompact = true;
    }
    --depth;
    if (depth == 0 && needsCompact) Compact();
}

void RoutineRunner::RunEndOfFrame() {
    ++depth;
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (!e.handle || DropIfOwnerGone(e)) continue;
        // A routine that waits for the end of the frame again inside its resumed step is not
        // resumed twice, as the loop has moved past it.
        if (e.handle.promise().wait == RoutineWait::EndOfFrame && !Resume(entries[i])) needsCompact = true;
    }
    --depth;
    if (depth == 0 && needsCompact) Compact();
}

bool RoutineRunner::DropIfOwnerGone(Entry& e) {
    // Routines started without an owner are never dropped here.
    if (!e.owned || HandleTable::IsAlive(e.owner)) return false;
    e.handle.destroy();
    e.handle = {};
    needsCompact = true;
    return true;
}

void RoutineRunner::Compact() {
    needsCompact = false;
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

} // namespace platform
