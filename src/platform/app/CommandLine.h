// The game's command line. Parse never exits the process; main decides what to do with errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct CommandLine {
    // A computer player asked for with --driver P=LEVEL.
    struct Driver {
        int player = 0;
        std::string level; // "casual", "expert" or "none"
        bool operator==(const Driver&) const = default;
    };

    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    double fixedDt = 0.0; // 0: real frame time (windowed) or 1/60 (headless)
    int64_t frames = -1;  // -1: run until quit (headless: until the race ends)
    std::string dataDir;
    uint64_t seed = 1;
    int track = -1;
    int players = 1;
    int laps = 3;
    std::string inputScript;
    std::string screenshot;
    double fps = -1.0;           // windowed frame pace: -1 the display's refresh rate, 0 unpaced
    std::vector<Driver> drivers; // at most one per player: a later choice replaces an earlier one
    std::string opponent;        // --opponent LEVEL: a computer player after the people ("" none)
    bool ghost = false;          // --ghost: the people race the track's stored ghost
    bool driverLog = false;      // computer drivers print what they saw and chose (stderr)
    int width = 1280;
    int height = 720;

    // Returns an error message for a bad command line.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage();
};

} // namespace platform
