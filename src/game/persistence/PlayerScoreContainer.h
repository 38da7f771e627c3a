// A race result: which player and the time they drove.
#pragma once

namespace game {

struct PlayerScoreContainer {
    int playerId = 0;
    float playerTime = 0.0f;

    PlayerScoreContainer() = default;
    PlayerScoreContainer(int id, float time) : playerId(id), playerTime(time) {}
};

} // namespace game
