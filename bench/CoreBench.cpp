// Cost of the engine's hot primitives: raising an event and checking a Ref. Both must allocate
// nothing; the counters report allocations seen during the timed loop.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace {
using benchsupport::allocations;
}

namespace {

// The handler does almost nothing, so the measured time is mostly the cost of reaching it.
struct Receiver : platform::Component {
    int sum = 0;
    void On(int v) { sum += v; }
};

// Each handler sits on a component of its own game object. One iteration is one Invoke, so with
// Arg 8 the reported time covers eight handler calls.
void BM_EventInvoke(benchmark::State& state) {
    platform::Engine engine;
    platform::Event<int> event;
    const int handlers = static_cast<int>(state.range(0));
    for (int i = 0; i < handlers; ++i) {
        auto* r = engine.GetWorld().CreateGameObject("r")->AddComponent<Receiver>();
        event.Add(r, &Receiver::On);
    }
    // Read after the set-up, so creating the engine, objects and handlers is not counted.
    long before = allocations.load();
    for (auto _ : state) event.Invoke(1);
    // A total over the whole loop, not an average: one allocation per pass over 1000 passes would
    // show 1000.
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_EventInvoke)->Arg(1)->Arg(8)->Arg(32);

void BM_RefCheck(benchmark::State& state) {
    platform::Engine engine;
    auto* r = engine.GetWorld().CreateGameObject("r")->AddComponent<Receiver>();
    platform::Ref<Receiver> ref(r);
    long before = allocations.load();
    for (auto _ : state) {
        Receiver* p = ref.Get();
        // Keeps the compiler from dropping the unused result, and the check with it.
        benchmark::DoNotOptimize(p);
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_RefCheck);

void BM_RefCheckDead(benchmark::State& state) {
    platform::Engine engine;
    auto* r = engine.GetWorld().CreateGameObject("r")->AddComponent<Receiver>();
    platform::Ref<Receiver> ref(r);
    // Ends the target before timing starts; from here on only ref is used, no longer r.
    engine.GetWorld().DestroyImmediate(r->gameObject());
    long before = allocations.load();
    for (auto _ : state) {
        bool alive = static_cast<bool>(ref);
        benchmark::DoNotOptimize(alive);
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_RefCheckDead);

} // namespace

TR_BENCHMARK_MAIN()
