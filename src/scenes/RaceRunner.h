// Starts a race straight from the command line, as the player and track selection would (players
// named and coloured from the palette in tuning.json), and reports it as JSON: each player's finish
// position, name, race time, lap times and engine blow-ups, whether a computer drove it, and
// whether the race finished. A computer opponent takes the slot after the people, in the next
// colour of the palette; the people can race the track's stored ghost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace scenes {

struct RaceRequest {
    RaceRequest() = default;
    RaceRequest(int track, int players, int laps) : track(track), players(players), laps(laps) {}
    int track = 0;
    int players = 1;
    int laps = 3;
    std::string opponent; // "", "none", or a computer level ("casual", "expert")
    bool ghost = false;
    uint32_t seed = 1;      // the computer opponent's random stream
    bool driverLog = false; // the computer opponent prints its choices (--driver-log)
};

// Records the finishes of the race it watches.
class RaceResults : public platform::Component {
public:
    struct Finish {
        int position = 0;
        int playerId = 0;
        float raceTime = 0.0f;
    };
    std::vector<Finish> finishes;
    void OnPlayerFinished(int position, int playerId, float raceTime) {
        finishes.push_back({position, playerId, raceTime});
    }
};

class RaceRunner {
public:
    // Sets the race up on the booted game and asks for the track scene; false with a message when
    // the game is not booted or the track index is unknown.
    static bool Start(const RaceRequest& request, std::string* error);
    // True once every car of the race has finished.
    static bool Finished();
    // True when the race's track could not be built (the game went back to the menus).
    static bool Refused();
    // The race so far, as one line of JSON.
    static std::string ResultJson();
};

} // namespace scenes
