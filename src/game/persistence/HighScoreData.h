// A loaded high-score table as plain arrays (best first).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

struct HighScoreData {
    std::string wordLibaryName;
    std::vector<std::string> names;
    std::vector<float> times;

    HighScoreData() = default;
    HighScoreData(std::string trackName, std::vector<std::string> n, std::vector<float> t)
        : wordLibaryName(std::move(trackName)), names(std::move(n)), times(std::move(t)) {}
    // A negative length counts as 0, because casting it straight to size_t would wrap to a huge
    // count. HighScoreManager::ClearHighScores passes 0 to get a table that keeps its track name
    // but has no entries.
    HighScoreData(std::string trackName, int length)
        : wordLibaryName(std::move(trackName)), names(static_cast<size_t>(length > 0 ? length : 0)),
          times(static_cast<size_t>(length > 0 ? length : 0), 0.0f) {}
};

} // namespace game
