// SampleSaves: a fixed run of changes and flushes as the game makes them - settings, a cleared
// store, three finishes that rewrite a ten-place high-score table, a long text that shrinks and
// grows again, a deleted key. The file it leaves is kept in tests/fixtures/prefs/sample-saves.db
// as a build of the store wrote it, so a change to how the store writes shows as changed bytes.
#pragma once

#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace sample_saves {

inline std::string TimeKey(int place) {
    return "HighScoreDesert" + std::to_string(place) + "Time";
}
inline std::string NameKey(int place) {
    return TimeKey(place) + "Name";
}
inline std::string LongText(char fill, int length) {
    return std::string(static_cast<size_t>(length), fill);
}

// The table after finish `round` (0, 1, 2): every place moves down and a new best is first.
inline float TimeAt(int round, int place) {
    return 60.0f - static_cast<float>(round) + 1.5f * static_cast<float>(place);
}
inline std::string NameAt(int round, int place) {
    return (place + round) % 2 == 0 ? "White" : "A driver with a long name";
}

inline void Write(platform::PreferenceStore& store) {
    store.SetInt("quality", 3);
    store.SetString("stale", "goes with the clear");
    store.Flush();
    store.DeleteAll();
    store.SetInt("quality", 6);
    store.SetFloat("musicVolume", 0.25f);
    store.SetString("GhostDesert", LongText('g', 5000));
    store.Flush();
    for (int round = 0; round < 3; ++round) {
        store.SetString("LastPlayerName", round % 2 == 0 ? "White" : "Green");
        for (int place = 0; place < 10; ++place) {
            store.SetString(NameKey(place), NameAt(round, place));
            store.SetFloat(TimeKey(place), TimeAt(round, place));
        }
        store.SetString("GhostDesert", LongText(static_cast<char>('a' + round), round == 1 ? 40 : 6000));
        store.FlushInBackground();
    }
    store.DeleteKey("musicVolume");
    store.SetInt("quality", 5);
    store.Flush();
}

} // namespace sample_saves
