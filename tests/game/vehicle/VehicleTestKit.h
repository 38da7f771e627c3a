// Shared pieces of the vehicle tests: stand-ins for the hook thrower and the player's display that
// carry the handler names the car subscribes, and a recorder of the car's life events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace vehicle_test {

// The hook thrower's handlers, counted and written to a shared log in the order they run.
struct StandInThrower : platform::Component {
    std::vector<std::string>* log = nullptr;
    int deaths = 0;
    int respawns = 0;
    int ropesDestroyed = 0;
    void DoOnDeath() { Note(++deaths, "thrower.DoOnDeath"); }
    void DoOnRespawn() { Note(++respawns, "thrower.DoOnRespawn"); }
    void DestroyRopes() { Note(++ropesDestroyed, "thrower.DestroyRopes"); }

private:
    void Note(int, const char* what) {
        if (log) log->push_back(what);
    }
};

// The player's display: the road indicator and the flip button's picture.
struct StandInHUD : platform::Component {
    std::vector<bool> roadStates;
    std::vector<std::shared_ptr<platform::Sprite>> flipSprites;
    void UpdateOnRoadColor(bool onRoad) { roadStates.push_back(onRoad); }
    void UpdateCarFlipSprite(const std::shared_ptr<platform::Sprite>& sprite) {
        flipSprites.push_back(sprite);
    }
};

// Counts a no-argument event.
struct Counter : platform::Component {
    int count = 0;
    void Count() { ++count; }
};

} // namespace vehicle_test
