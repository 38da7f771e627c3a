// Counts every allocation of the benchmark program: it replaces the global allocator. Include it
// in exactly one source file of a benchmark program (each program is one file).
#pragma once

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
