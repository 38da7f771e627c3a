// FramePacer: keeps a windowed frame loop from running flat out where presenting a frame returns at
// once (no compositor, a virtual display, some drivers, a minimised window) although the renderer
// says it waits for the display.
//
// Rule: at the end of each frame, if the frame (its present included) took clearly less than one
// period (under 90 %), the pacer sleeps until one period after the frame's start. A present that
// does wait for the display already makes the frame last a whole refresh, so the pacer then never
// sleeps and cannot make the loop miss a refresh; a display slightly slower than its advertised
// rate (59.94 Hz sold as 60) is within the 10 % as well.
//
// The rate is the display's refresh rate, 60 Hz when the display does not say, or what --fps asks
// for; a rate of 0 turns pacing off (benchmarks that measure how fast frames can be drawn).
#pragma once

#include <chrono>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kFallbackHz = 60.0;

    // Frames per second to pace to; 0 or less: never sleep.
    explicit FramePacer(double hz = kFallbackHz) { SetRate(hz); }

    void SetRate(double hz);
    double Rate() const { return hz; }
    bool Paced() const { return hz > 0.0; }
    Clock::duration Period() const { return period; }

    // How long to sleep after a frame that started at frameStart and ends now (zero: no sleep).
    Clock::duration SleepAfter(Clock::time_point frameStart, Clock::time_point now) const;
    // Sleeps as SleepAfter says.
    void EndFrame(Clock::time_point frameStart) const;

private:
    double hz = 0.0;
    Clock::duration period{};
};

} // namespace platform
