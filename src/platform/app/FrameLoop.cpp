#include "platform/app/FrameLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
};
// The loop outlives main's stack, which the browser build leaves for good.
std::unique_ptr<Loop>& Current() {
    static std::unique_ptr<Loop> loop;
    return loop;
}

void Step(void*) {
    Loop& loop = *Current();
    if (loop.frame()) return;
    emscripten_cancel_main_loop();
    std::function<void()> finish = std::move(loop.finish);
    finish();
    Current().reset(); // nothing of the loop survives it
}
} // namespace

bool FrameLoop::HostPaced() {
    return true;
}

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
    Current() = std::make_unique<Loop>(Loop{std::move(frame), std::move(finish)});
    // 0 frames per second: the browser's animation callback sets the rate.
    emscripten_set_main_loop_arg(&Step, nullptr, 0, 1);
}

#else

bool FrameLoop::HostPaced() {
    return false;
}

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
    while (frame()) {
    }
    finish();
}

#endif

} // namespace platform
