// FrameLoop: runs the game's frames. On the desktop a plain loop: frame() until it returns false,
// then finish(), then Run returns. In the browser a page must not loop: each frame is the
// browser's animation callback (emscripten_set_main_loop, at the display's rate), Run never
// returns to its caller (keep nothing the frames use on the caller's stack), and finish() runs
// in the callback of the last frame.
#pragma once

#include <functional>

namespace platform {

class FrameLoop {
public:
    // Whether the host paces the frames (the browser calls them once per display refresh): a loop
    // must then not sleep between frames itself.
    static bool HostPaced();

    static void Run(std::function<bool()> frame, std::function<void()> finish);
};

} // namespace platform
