// Routines: C++20 coroutines run by the engine on the main thread. A routine runs its first step at
// once when it is started and then resumes where it waits:
//   co_await NextFrame{};               the next frame, after Update
//   co_await EndOfFrame{};              the end of this frame, after rendering
//   co_await WaitForSeconds{s};         s seconds of game time (frozen while the time scale is 0)
//   co_await WaitForSecondsRealtime{s}; s seconds of real time (runs while the game is paused)
// Started and stopped through a RoutineHandle; stopping is idempotent. Frames of routines come from
// a recycling allocator, so starting routines during play does not hit the heap once warm.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

enum class RoutineWait { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds };

class RoutineFrameAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;     // for timed waits
        uint64_t waitFrame = 0; // frame in which the wait began

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size) { return RoutineFrameAllocator::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { RoutineFrameAllocator::Free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

// A started routine. Default-constructed handles refer to nothing.
struct RoutineHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Await helpers. They record what the routine waits for; the runner resumes it.
double RoutineNowGameTime();
double RoutineNowRealTime();
uint64_t RoutineNowFrame();

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::NextFrame;
        h.promise().waitFrame = RoutineNowFrame();
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::EndOfFrame;
        h.promise().waitFrame = RoutineNowFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::GameSeconds;
        h.promise().until = RoutineNowGameTime() + seconds;
        h.promise().waitFrame = RoutineNowFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::RealSeconds;
        h.promise().until = RoutineNowRealTime() + seconds;
        h.promise().waitFrame = RoutineNowFrame();
    }
    void await_resume() const noexcept {}
};

} // namespace platform
