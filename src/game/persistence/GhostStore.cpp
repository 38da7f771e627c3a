#include "game/persistence/GhostStore.h"

#include "game/persistence/GhostRun.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

bool GhostStore::Has(const std::string& track) {
    return PlayerPrefs::HasKey(Key(track));
}

GhostStore::LoadResult GhostStore::Load(const std::string& track, GhostRun& out) {
    out.samples.clear();
    const std::string key = Key(track);
    if (!PlayerPrefs::HasKey(key)) return LoadResult::None;
    std::string reason;
    if (GhostRun::Decode(PlayerPrefs::GetString(key), out, &reason)) return LoadResult::Loaded;
    // A text under the key that is not a run (damaged, another kind, a later format): it goes, and
    // only it; the best times of the track are other keys.
    PlayerPrefs::DeleteKey(key);
    platform::Log::Warning("the stored ghost of " + track + " was discarded: " + reason +
                           " (the best times are kept)");
    return LoadResult::Discarded;
}

bool GhostStore::Offer(const std::string& track, const GhostRun& run) {
    if (run.Empty() || !(run.raceTime > 0.0f)) return false;
    // A run faster than the time in the stored text's header replaces it whatever the rest holds,
    // so the stored run is read in full (and checked) only when it might be kept: a new best at a
    // finish does not decode the old one.
    float storedTime = 0.0f;
    const std::string key = Key(track);
    const bool faster = PlayerPrefs::HasKey(key) &&
                        GhostRun::PeekRaceTime(PlayerPrefs::GetString(key), storedTime) &&
                        run.raceTime < storedTime;
    if (!faster) {
        GhostRun stored;
        if (Load(track, stored) == LoadResult::Loaded && !(run.raceTime < stored.raceTime)) return false;
    }
    std::string text;
    run.Encode(text);
    PlayerPrefs::SetString(key, text);
    return true;
}

void GhostStore::Erase(const std::string& track) {
    PlayerPrefs::DeleteKey(Key(track));
}

} // namespace game
