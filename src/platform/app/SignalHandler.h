// SIGINT and SIGTERM ask the engine to quit through its orderly path (the quit-time saves run),
// instead of killing the process mid-frame. SIGXFSZ (a file grown past ulimit -f) is ignored, so the
// write fails and is reported instead of killing the game.
#pragma once

namespace platform {

class SignalHandler {
public:
    static void Install();
    static bool QuitSignalled();
    static void Reset(); // tests
};

} // namespace platform
