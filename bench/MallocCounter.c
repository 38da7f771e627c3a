/* Counts every malloc-family call of a process, from any library: load it with LD_PRELOAD.
 * Benchmarks read the count through tr_malloc_calls() (found with dlsym, so they run without it
 * too); with TR_MALLOC_REPORT set, the total is printed to stderr at exit.
 *
 *   LD_PRELOAD=build/release/bench/libtr_malloc_counter.so build/release/bench/bench_RaceFrameBench
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static atomic_long calls;

long tr_malloc_calls(void) { return atomic_load_explicit(&calls, memory_order_relaxed); }

static void* (*real_malloc)(size_t);
static void* (*real_calloc)(size_t, size_t);
static void* (*real_realloc)(void*, size_t);
static void* (*real_memalign)(size_t, size_t);
static void* (*real_aligned_alloc)(size_t, size_t);
static int (*real_posix_memalign)(void**, size_t, size_t);

/* dlsym itself may calloc before real_calloc is known: a small static arena serves that. */
static char early[4096];
static size_t earlyUsed;
static void* Early(size_t n) {
    n = (n + 15) & ~(size_t)15;
    if (earlyUsed + n > sizeof early) return NULL;
    void* p = early + earlyUsed;
    earlyUsed += n;
    return p;
}
static int IsEarly(const void* p) { return (const char*)p >= early && (const char*)p < early + sizeof early; }

static void Resolve(void) {
    static int resolving;
    if (real_malloc || resolving) return;
    resolving = 1;
    real_calloc = dlsym(RTLD_NEXT, "calloc");
    real_malloc = dlsym(RTLD_NEXT, "malloc");
    real_realloc = dlsym(RTLD_NEXT, "realloc");
    real_memalign = dlsym(RTLD_NEXT, "memalign");
    real_aligned_alloc = dlsym(RTLD_NEXT, "aligned_alloc");
    real_posix_memalign = dlsym(RTLD_NEXT, "posix_memalign");
    resolving = 0;
}

static void Count(void) { atomic_fetch_add_explicit(&calls, 1, memory_order_relaxed); }

void* malloc(size_t n) {
    Resolve();
    if (!real_malloc) return Early(n);
    Count();
    return real_malloc(n);
}
void* calloc(size_t a, size_t b) {
    Resolve();
    if (!real_calloc) {
        void* p = Early(a * b);
        if (p) memset(p, 0, a * b);
        return p;
    }
    Count();
    return real_calloc(a, b);
}
void* realloc(void* p, size_t n) {
    Resolve();
    Count();
    if (IsEarly(p)) {
        void* q = real_malloc(n);
        if (q) memcpy(q, p, n < sizeof early ? n : sizeof early);
        return q;
    }
    return real_realloc(p, n);
}
void free(void* p) {
    static void (*real_free)(void*);
    if (!p || IsEarly(p)) return;
    if (!real_free) real_free = dlsym(RTLD_NEXT, "free");
    real_free(p);
}
void* memalign(size_t a, size_t n) {
    Resolve();
    Count();
    return real_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
    Resolve();
    Count();
    return real_aligned_alloc(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    Resolve();
    Count();
    return real_posix_memalign(out, a, n);
}

__attribute__((destructor)) static void Report(void) {
    if (getenv("TR_MALLOC_REPORT")) fprintf(stderr, "malloc-family calls: %ld\n", tr_malloc_calls());
}
