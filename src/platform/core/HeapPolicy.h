// How the process's heap treats big blocks. The pictures a track loads are a few megabytes each,
// decoded on worker threads; with the C library's default the heap learns from the first freed
// one to keep blocks of that size for itself, so a drawn-only picture whose pixels are given up
// after upload (and every picture of the last track) stays in the resident set. Called once at
// start-up, before any thread: blocks of kDirectBytes and more then come straight from the system
// and go straight back when freed. The race loop allocates nothing, so no frame pays for it.
#pragma once

#include <cstddef>

namespace platform {

struct HeapPolicy {
    static constexpr std::size_t kDirectBytes = 1024 * 1024;
    // No effect where the C library has no such setting.
    static void ReturnBigBlocksToTheSystem();
};

} // namespace platform
