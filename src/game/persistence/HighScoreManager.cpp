/*
 * Loads one track's table from the preference store, ranks a finish in it and writes it back.
 * LoadHighScore fills scores, ReturnRank inserts a time and trims the list in memory, and
 * SaveScore then writes the list to the store. The rank is remembered together with the track it
 * was made for, so after another track is loaded SaveScore writes nothing and ReturnScores marks
 * no line.
 */
#include "game/persistence/HighScoreManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/persistence/EditHighScoreData.h"
#include "game/persistence/GhostStore.h"
#include "game/race/TimeFormatter.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

// Places count from 0 here, while ReturnScores shows them from 1: place 0 of a track "Oval" is
// "HighScoreOval0Time".
std::string HighScoreManager::TimeKey(const std::string& mapName, int place) {
    return "HighScore" + mapName + std::to_string(place) + "Time";
}

void HighScoreManager::LoadHighScore(const std::string& mapName) {
    loadedMapName = mapName;
    EditHighScoreData edit(mapName, highScoreLength);
    for (int i = 0; i < highScoreLength; ++i) {
        const std::string timeKey = TimeKey(mapName, i);
        if (!PlayerPrefs::HasKey(timeKey)) continue; // gaps close up
        edit.names.push_back(PlayerPrefs::GetString(timeKey + "Name"));
        edit.times.push_back(PlayerPrefs::GetFloat(timeKey));
    }
    highScoreData = HighScoreData(mapName, std::move(edit.names), std::move(edit.times));
    scores.clear();
    // Room for a full table and the finish being ranked, so a finish allocates no entries.
    scores.reserve(static_cast<size_t>(std::max(highScoreLength, 0)) + 1);
    for (size_t k = 0; k < highScoreData.names.size(); ++k)
        scores.emplace_back(highScoreData.names[k], highScoreData.times[k]);
    loadedMapName = highScoreData.wordLibaryName;
    PrepareKeys(highScoreLength);
}

// Both lists grow in step, so the size of timeKeys speaks for nameKeys too. SetMapName can change
// loadedMapName without a load; the comparison here then drops the old track's keys before one is
// used for the new track.
void HighScoreManager::PrepareKeys(int places) {
    if (keysMapName != loadedMapName) {
        keysMapName = loadedMapName;
        timeKeys.clear();
        nameKeys.clear();
    }
    for (int place = static_cast<int>(timeKeys.size()); place < places; ++place) {
        timeKeys.push_back(TimeKey(loadedMapName, place));
        nameKeys.push_back(NameKey(loadedMapName, place));
    }
}

// The reference lasts until PrepareKeys next clears or grows the lists, so use it at once rather
// than hold it.
const std::string& HighScoreManager::CachedTimeKey(int place) {
    PrepareKeys(place + 1);
    return timeKeys[static_cast<size_t>(place)];
}

const std::string& HighScoreManager::CachedNameKey(int place) {
    PrepareKeys(place + 1);
    return nameKeys[static_cast<size_t>(place)];
}

void HighScoreManager::SetPlayerName(const std::string& name) {
    currentPlayerName = name;
    if (PlayerPrefs::HasKey("LastPlayerName") && PlayerPrefs::GetString("LastPlayerName") == name) return;
    PlayerPrefs::SetString("LastPlayerName", name);
}

// With 50, 60 and 70 in the table, a new 60 starts at index 3, passes 70 and stops behind the
// older 60, giving rank 2. If highScoreLength is 3, the 70 is then cut off.
int HighScoreManager::ReturnRank(float time) {
    scores.emplace_back(currentPlayerName, time);
    size_t newIndex = scores.size() - 1;
    // A stable insertion sort in place (the table is short and nearly always sorted already), so
    // the new entry stays behind every older entry of the same time and nothing is allocated.
    for (size_t i = 1; i < scores.size(); ++i) {
        for (size_t j = i; j > 0 && scores[j].time < scores[j - 1].time; --j) {
            std::swap(scores[j], scores[j - 1]);
            if (newIndex == j)
                newIndex = j - 1;
            else if (newIndex == j - 1)
                newIndex = j;
        }
    }
    const size_t keep = std::min(scores.size(), static_cast<size_t>(std::max(highScoreLength, 0)));
    // A finish too slow for the table lands at keep or beyond: it gets rank -1 and the erase below
    // removes it again.
    rankIndex = newIndex < keep ? static_cast<int>(newIndex) : -1;
    scores.erase(scores.begin() + static_cast<std::ptrdiff_t>(keep), scores.end());
    rankMapName = loadedMapName;
    return rankIndex;
}

void HighScoreManager::SetRank(int rank) {
    rankIndex = rank;
    rankMapName = loadedMapName;
}

void HighScoreManager::SaveScore() {
    const int rank = RankInLoadedTable();
    if (rank < 0 || rank >= static_cast<int>(scores.size())) return;
    // The name is taken again at saving, so a name set after ReturnRank still reaches the ranked
    // entry.
    scores[static_cast<size_t>(rank)].name = currentPlayerName;
    // Every row is rewritten, since an inserted time moves the slower entries down one place each.
    for (size_t i = 0; i < scores.size(); ++i) {
        const int place = static_cast<int>(i);
        PlayerPrefs::SetString(CachedNameKey(place), scores[i].name);
        PlayerPrefs::SetFloat(CachedTimeKey(place), scores[i].time);
    }
}

HighScoreListing HighScoreManager::ReturnScores() const {
    HighScoreListing listing(highScoreLength);
    const int rank = RankInLoadedTable();
    // Rows beyond count stay empty strings, so the listing has highScoreLength rows even for a
    // short table.
    const size_t count = std::min(scores.size(), listing.scoreLines.size());
    for (size_t i = 0; i < count; ++i) {
        const Score& s = scores[i];
        const std::string shownName = static_cast<int>(i) == rank ? "<u>" + s.name + "</u>" : s.name;
        listing.scoreLines[i] =
            std::to_string(i + 1) + "-" + shownName + "-" + TimeFormatter::FormatTime(s.time);
        listing.scoreNames[i] = s.name;
    }
    return listing;
}

void HighScoreManager::ClearHighScores() {
    for (size_t i = 0; i < scores.size(); ++i) {
        const std::string timeKey = TimeKey(loadedMapName, static_cast<int>(i));
        if (!PlayerPrefs::HasKey(timeKey)) continue;
        PlayerPrefs::DeleteKey(timeKey + "Name");
        PlayerPrefs::DeleteKey(timeKey);
    }
    // The ghost is the first place's run: it goes with the table.
    GhostStore::Erase(loadedMapName);
    highScoreData = HighScoreData(loadedMapName, 0);
}

} // namespace game
