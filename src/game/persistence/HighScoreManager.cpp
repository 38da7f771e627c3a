#include "game/persistence/HighScoreManager.h"

#include <algorithm>

#include "game/persistence/EditHighScoreData.h"
#include "game/persistence/GhostStore.h"
#include "game/race/TimeFormatter.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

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
    for (size_t k = 0; k < highScoreData.names.size(); ++k)
        scores.emplace_back(highScoreData.names[k], highScoreData.times[k]);
    loadedMapName = highScoreData.wordLibaryName;
}

void HighScoreManager::SetPlayerName(const std::string& name) {
    currentPlayerName = name;
    if (PlayerPrefs::HasKey("LastPlayerName") && PlayerPrefs::GetString("LastPlayerName") == name) return;
    PlayerPrefs::SetString("LastPlayerName", name);
}

int HighScoreManager::ReturnRank(float time) {
    scores.emplace_back(currentPlayerName, time);
    const size_t newIndex = scores.size() - 1;
    // Stable sort of indices, so the new entry stays behind every older entry of the same time.
    std::vector<size_t> order(scores.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return scores[a].time < scores[b].time; });
    const size_t keep = std::min(order.size(), static_cast<size_t>(std::max(highScoreLength, 0)));
    std::vector<Score> ranked;
    ranked.reserve(keep);
    rankIndex = -1;
    for (size_t i = 0; i < keep; ++i) {
        if (order[i] == newIndex) rankIndex = static_cast<int>(i);
        ranked.push_back(scores[order[i]]);
    }
    scores = std::move(ranked);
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
    scores[static_cast<size_t>(rank)].name = currentPlayerName;
    for (size_t i = 0; i < scores.size(); ++i) {
        const std::string timeKey = TimeKey(loadedMapName, static_cast<int>(i));
        PlayerPrefs::SetString(timeKey + "Name", scores[i].name);
        PlayerPrefs::SetFloat(timeKey, scores[i].time);
    }
}

HighScoreListing HighScoreManager::ReturnScores() const {
    HighScoreListing listing(highScoreLength);
    const int rank = RankInLoadedTable();
    const size_t count = std::min(scores.size(), listing.scoreLines.size());
    for (size_t i = 0; i < count; ++i) {
        const Score& s = scores[i];
        const std::string shownName = static_cast<int>(i) == rank ? "<u>" + s.name + "</u>" : s.name;
        listing.scoreLines[i] = std::to_string(i + 1) + "-" + shownName + "-" + TimeFormatter::FormatTime(s.time);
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
