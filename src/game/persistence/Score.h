// One entry of a high-score table: a player's name and race time in seconds.
#pragma once

#include <string>
#include <utility>

namespace game {

struct Score {
    std::string name;
    float time = 0.0f;

    Score(std::string n, float t) : name(std::move(n)), time(t) {}
};

} // namespace game
