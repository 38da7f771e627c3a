// The one text form of a race time, "mm:ss:hh" (minutes, seconds, hundredths), used by the HUD
// clock, the lap and finish lines and the high-score table.
#pragma once

#include <string>

namespace game {

class TimeFormatter {
public:
    static std::string FormatTime(float seconds);
    // Same text written into a caller's buffer (no allocation once the buffer has grown).
    static void FormatTime(float seconds, std::string& out);
};

} // namespace game
