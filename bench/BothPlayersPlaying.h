// A scripted input for both players of a race: aim (up or down in turn), throw, release a second
// later, and flip now and then, so ropes, hooks, flips and their pools are used the whole race.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/input/ScriptedInput.h"

namespace benchsupport {

inline std::unique_ptr<platform::InputSource> BothPlayersPlaying(long frames) {
    std::string events;
    auto add = [&](const std::string& e) { events += (events.empty() ? "" : ",\n") + e; };
    for (long at = 300, n = 0; at + 200 < frames; at += 150, ++n) {
        for (int p = 0; p < 2; ++p) {
            const long t = at + p * 40;
            const std::string player = std::to_string(p);
            add(R"({"axis": "Vertical", "frames": [)" + std::to_string(t) + ", " + std::to_string(t + 15) +
                R"(], "player": )" + player + R"(, "value": )" + (n % 2 ? "-1" : "1") + "}");
            add(R"({"axis": "Horizontal", "frame": )" + std::to_string(t + 20) + R"(, "player": )" + player +
                R"(, "value": -1})");
            add(R"({"axis": "Horizontal", "frame": )" + std::to_string(t + 80) + R"(, "player": )" + player +
                R"(, "value": -1})");
            if (n % 6 == 5)
                add(R"({"axis": "Horizontal", "frame": )" + std::to_string(t + 110) + R"(, "player": )" +
                    player + R"(, "value": 1})");
        }
    }
    auto script = platform::ScriptedInput::Parse(R"({"version": 1, "events": [)" + events + "]}",
                                                 "both-players-playing");
    if (script->ErrorCount() != 0) std::fprintf(stderr, "bench: the players' script has errors\n");
    return script;
}

} // namespace benchsupport
