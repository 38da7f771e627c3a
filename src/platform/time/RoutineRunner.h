// Runs the started routines at the two points of the frame where they can resume: after Update
// (next frame and timed waits) and at the end of the frame. A routine owned by an object stops when
// the object is destroyed.
#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace platform {

class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the first step at once. Returns a handle even when the routine ended in that step.
    RoutineHandle Start(Routine routine, const Object* owner = nullptr);
    // Idempotent; a routine may stop itself, it is then ended when it next suspends.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAll();

    void RunFrameWaits(uint64_t frame, double gameTime, double realTime);
    void RunEndOfFrame();

    size_t Count() const;

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        HandleTable::Handle owner{};
        bool owned = false;
        bool stopRequested = false;
    };
    bool Resume(Entry& e); // false when the entry is finished
    // A routine whose owner died ends without resuming.
    bool DropIfOwnerGone(Entry& e);
    void Compact();

    std::vector<Entry> entries;
    uint64_t nextId = 1;
    uint64_t running = 0; // id of the routine being resumed
    int depth = 0;
    bool needsCompact = false;
};

} // namespace platform
