// A high-score table being read from the store: growable lists filled place by place.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

struct EditHighScoreData {
    std::string wordLibaryName;
    std::vector<std::string> names;
    std::vector<float> times;

    EditHighScoreData(std::string trackName, std::vector<std::string> n, std::vector<float> t)
        : wordLibaryName(std::move(trackName)), names(std::move(n)), times(std::move(t)) {}
    EditHighScoreData(std::string trackName, int capacity) : wordLibaryName(std::move(trackName)) {
        names.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
        times.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
    }
};

} // namespace game
