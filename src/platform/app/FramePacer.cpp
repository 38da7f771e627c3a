/*
 * Turns a rate into a period, and at the end of a frame sleeps off what is left of it.
 */
#include "platform/app/FramePacer.h"

#include <thread>

namespace platform {

void FramePacer::SetRate(double rate) {
    hz = rate > 0.0 ? rate : 0.0;
    period = hz > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz))
                      : Clock::duration::zero();
}

FramePacer::Clock::duration FramePacer::SleepAfter(Clock::time_point frameStart,
                                                   Clock::time_point now) const {
    if (hz <= 0.0) return Clock::duration::zero();
    // At 60 Hz the period is about 16.7 ms: a 10 ms frame sleeps about 6.7 ms, a 15.5 ms frame not
    // at all.
    const Clock::duration took = now - frameStart;
    // A present that waited for the display made the frame last (about) a whole period.
    if (took * 10 >= period * 9) return Clock::duration::zero();
    return period - took;
}

void FramePacer::EndFrame(Clock::time_point frameStart) const {
    const Clock::time_point now = Clock::now();
    if (SleepAfter(frameStart, now) > Clock::duration::zero())
        std::this_thread::sleep_until(frameStart + period);
}

} // namespace platform
