/*
 * Turns a race time in seconds into display text, with the returning overload delegating to the
 * one that fills a caller's buffer.
 */
#include "game/race/TimeFormatter.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string TimeFormatter::FormatTime(float seconds) {
    std::string text;
    FormatTime(seconds, text);
    return text;
}

void TimeFormatter::FormatTime(float t, std::string& out) {
    // Single-precision arithmetic on purpose: the displayed digits follow the float race clock.
    int hundredths = static_cast<int>(std::floor(std::fmod(t * 100.0f, 100.0f)));
    if (hundredths == 100) hundredths = 99;
    int secs = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    if (secs == 60) secs = 59;
    // Fractions are cut, not rounded, and minutes never roll into hours: 83.456 gives 01:23:45,
    // 3600 gives 60:00:00.
    int minutes = static_cast<int>(std::floor(t / 60.0f));
    char buffer[48];
    int n = std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", minutes, secs, hundredths);
    out.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0u);
}

} // namespace game
