#include "platform/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void HeapPolicy::ReturnBigBlocksToTheSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the threshold from rising with the blocks freed.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kDirectBytes));
#endif
}

} // namespace platform
