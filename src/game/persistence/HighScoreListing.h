// The display form of a high-score table: one line and one plain name per place, empty where the
// table has no entry.
#pragma once

#include <string>
#include <vector>

namespace game {

struct HighScoreListing {
    std::vector<std::string> scoreLines;
    std::vector<std::string> scoreNames;

    explicit HighScoreListing(int length)
        : scoreLines(static_cast<size_t>(length > 0 ? length : 0)),
          scoreNames(static_cast<size_t>(length > 0 ? length : 0)) {}
};

} // namespace game
