// The best (lowest) race times of one track at a time, with the names of their drivers, kept in the
// preference store under "HighScore" + track + place + "Time" (float) and the same key + "Name"
// (text), and the last finisher's name under "LastPlayerName".
#pragma once

#include <string>
#include <vector>

#include "game/persistence/HighScoreData.h"
#include "game/persistence/HighScoreListing.h"
#include "game/persistence/Score.h"
#include "platform/scene/Component.h"

namespace game {

class HighScoreManager : public platform::Component {
public:
    int highScoreLength = 10; // designer
    HighScoreData highScoreData;
    std::string loadedMapName;
    std::vector<Score> scores;
    std::string currentPlayerName = "White";
    int rankIndex = -1;

    void LoadHighScore(const std::string& mapName);
    void ReLoadHighScore() { LoadHighScore(std::string(loadedMapName)); }
    void SetMapName(const std::string& mapName) { loadedMapName = mapName; }
    void SetPlayerName(const std::string& name);
    int ReturnRank(float time);
    void SetRank(int rank);
    void SaveScore();
    HighScoreListing ReturnScores() const;
    void ClearHighScores();
    int GetHighScoreLength() const { return highScoreLength; }

    static std::string TimeKey(const std::string& mapName, int place);
    static std::string NameKey(const std::string& mapName, int place) {
        return TimeKey(mapName, place) + "Name";
    }

private:
    // rankIndex names a place of the table it was ranked in; for any other loaded table it counts
    // as no result, so saving never renames an entry of another track.
    int RankInLoadedTable() const { return rankMapName == loadedMapName ? rankIndex : -1; }
    // The store keys of the loaded table's places, made when it loads, so that saving a finish
    // builds no strings; remade when the table's track changes or a place lies beyond them.
    const std::string& CachedTimeKey(int place);
    const std::string& CachedNameKey(int place);
    void PrepareKeys(int places);
    std::string rankMapName;
    std::string keysMapName;
    std::vector<std::string> timeKeys, nameKeys;
};

} // namespace game
