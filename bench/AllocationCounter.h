// Counts every allocation of the benchmark program: it replaces the global allocator. Include it
// in exactly one source file of a benchmark program (each program is one file).
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <dlfcn.h>

namespace benchsupport {
inline std::atomic<long> allocations{0};

// Every malloc-family call of the process (any library, C or C++), when the program runs with
// LD_PRELOAD=libtr_malloc_counter.so (bench/MallocCounter.c); -1 without it.
inline long MallocCalls() {
    using Fn = long (*)();
    static Fn fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "tr_malloc_calls"));
    return fn ? fn() : -1;
}

// What the measured frames of a benchmark allocated: operator-new calls of the program, and
// malloc-family calls of any library (counted only with the preload, 0 without it).
struct FrameAllocations {
    long allocated = 0;
    long mallocs = 0;

    FrameAllocations() { MallocCalls(); } // looks the counter up now: the first lookup allocates

    // Runs one frame and adds what it allocated; true when it allocated anything.
    template <typename Frame> bool Count(Frame&& frame) {
        const long before = allocations.load(std::memory_order_relaxed);
        const long mallocsBefore = MallocCalls();
        frame();
        const long newCalls = allocations.load(std::memory_order_relaxed) - before;
        const long mallocCalls = MallocCalls() - mallocsBefore;
        allocated += newCalls;
        mallocs += mallocCalls;
        return newCalls > 0 || mallocCalls > 0;
    }
    bool Any() const { return allocated > 0 || mallocs > 0; }

    // allocationsPerFrame, and mallocCallsPerFrame when the malloc counter is loaded.
    void Report(benchmark::State& state) const {
        state.counters["allocationsPerFrame"] =
            benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
        if (MallocCalls() >= 0)
            state.counters["mallocCallsPerFrame"] =
                benchmark::Counter(static_cast<double>(mallocs), benchmark::Counter::kAvgIterations);
    }
};
} // namespace benchsupport

// malloc/free pair up by construction.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
