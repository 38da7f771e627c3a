// GhostStore: the ghost of each track's best run in the preference store, as text under
// "Ghost" + track name (the GhostRun record). It sits beside the high-score table and never
// touches it: a stored ghost that cannot be read is deleted with a message, and the table's keys
// stay as they are.
#pragma once

#include <string>

namespace game {

class GhostRun;

class GhostStore {
public:
    enum class LoadResult { None, Loaded, Discarded };

    static std::string Key(const std::string& track) { return "Ghost" + track; }
    static bool Has(const std::string& track);
    // The stored run of track into out (emptied when there is none or it was discarded).
    static LoadResult Load(const std::string& track, GhostRun& out);
    // Keeps run as the track's ghost when there is none yet or run is faster than the stored one
    // (a damaged stored one counts as none). True when it was stored.
    static bool Offer(const std::string& track, const GhostRun& run);
    static void Erase(const std::string& track);
};

} // namespace game
