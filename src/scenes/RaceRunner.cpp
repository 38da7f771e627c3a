/*
 * Sets up a race on the game manager from a RaceRequest and turns its outcome into JSON. Start
 * checks the request, clears the records of the last race, hands players, opponent, ghosts, track
 * and laps to the manager and then asks for the scene. From there the tracker's playerFinished
 * event fills a RaceResults component, and a BlowUpCounter on each car keeps its own count.
 * Finished, Refused and ResultJson only read that state, so they can be polled while the race
 * runs.
 */
#include "scenes/RaceRunner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/flow/GameManager.h"
#include "game/input/ComputerOpponents.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/BlowUpCounter.h"
#include "scenes/Palette.h"

namespace scenes {

namespace {
// The result object is asked for every frame of a headless race: it is held by reference, and
// looked up only when there is none (before the first race, or after the world was torn down).
RaceResults* Results() {
    // Shared by all callers across races; when the reference no longer yields an object, the
    // search below runs again.
    static platform::Ref<RaceResults> held;
    if (RaceResults* results = held.Get()) return results;
    platform::World* w = platform::World::Current();
    // Without a current world the result is null, which Finished and ResultJson both accept.
    held = w ? w->FindObjectOfType<RaceResults>(true) : nullptr;
    return held.Get();
}
// Race times to the hundredth, as the game shows them, so the JSON does not print float noise.
double Hundredths(float t) {
    // Widened to double before scaling, so a float such as 31.234 comes out as 31.23 and not as a
    // long tail of digits.
    return std::round(static_cast<double>(t) * 100.0) / 100.0;
}
} // namespace

bool RaceRunner::Start(const RaceRequest& request, std::string* error) {
    game::GameManager* manager = game::GameManager::Instance.Get();
    game::RaceTracker* tracker = manager ? manager->raceTracker.Get() : nullptr;
    if (!manager || !tracker) {
        if (error) *error = "the game is not set up (no game manager)";
        return false;
    }
    const auto& tracks = manager->GetRaceTracks();
    if (request.track < 0 || request.track >= static_cast<int>(tracks.size())) {
        if (error)
            *error = "there is no track " + std::to_string(request.track) + " (the game has " +
                     std::to_string(tracks.size()) + " tracks, numbered from 0)";
        return false;
    }
    // The event is subscribed only when the object is created. Subscribing again for each race
    // would record a finish twice, and with two cars the first one home would already make
    // Finished true.
    if (!Results()) {
        platform::GameObject* go = manager->world()->CreateGameObject("RaceResults");
        manager->world()->DontDestroyOnLoad(go);
        auto* results = go->AddComponent<RaceResults>();
        tracker->playerFinished.Add(results, &RaceResults::OnPlayerFinished);
    }
    // A freshly made object is reached here through the lookup in the current world, so the
    // manager's world has to be that one.
    Results()->finishes.clear();
    // Every car counts its engine's blow-ups from this race on.
    for (const auto& tracker : manager->allPlayerTrackers) {
        game::Tracker* car = tracker.Get();
        if (!car) continue;
        // A counter from an earlier race is reused and set back to zero, so a car never carries
        // two.
        BlowUpCounter* counter = car->gameObject()->GetComponent<BlowUpCounter>();
        if (!counter) counter = car->gameObject()->AddComponent<BlowUpCounter>();
        counter->blowUps = 0;
    }

    const game::ColorPallet& palette = Palette::Game();
    // The player count is forced into range instead of refused: 0 people become 1, and too many
    // become the maximum.
    const int players = std::clamp(request.players, 1, game::GameManager::MaxPlayerNumber);
    const bool opponent = !request.opponent.empty() && request.opponent != "none";
    if (opponent) {
        game::ComputerOpponents* drivers = manager->computerOpponents.Get();
        // The opponent takes the slot after the people, so a full field leaves none for it. This
        // compares the clamped number, not the requested one.
        if (players >= game::GameManager::MaxPlayerNumber) {
            if (error)
                *error = "--opponent needs an empty player slot; a race has at most " +
                         std::to_string(game::GameManager::MaxPlayerNumber) + " cars";
            return false;
        }
        if (!drivers || !drivers->FindLevel(request.opponent)) {
            if (error) *error = "there is no computer driver of level '" + request.opponent + "'";
            return false;
        }
        // The seed and the logging flag are touched only when an opponent takes part.
        drivers->seed = request.seed;
        drivers->logChoices = request.driverLog;
    }
    std::vector<platform::Color> colors;
    std::vector<std::string> names;
    std::vector<int> corners, ids;
    for (int i = 0; i < players; ++i) {
        // The palette wraps round when there are more players than colours: with 3 colours, player
        // 3 gets colour 0 again. It needs at least one colour, and a name for each.
        const size_t k = static_cast<size_t>(i) % palette.colors.size();
        colors.push_back(palette.colors[k]);
        names.push_back(palette.colorNames[k]);
        corners.push_back(i);
        ids.push_back(static_cast<int>(k));
    }
    manager->SetPlayerNumber(players);
    manager->SetPlayerColors(colors, names, corners, ids);
    std::vector<game::PlayerContainer> opponents;
    if (opponent) {
        const size_t k = static_cast<size_t>(players) % palette.colors.size();
        // Continues the people's numbering: with 2 people in slots 0 and 1 the opponent gets slot
        // 2, and colour 2 if the palette is that long.
        opponents.emplace_back(palette.colors[k], palette.colorNames[k], players, static_cast<int>(k));
        opponents.back().computerLevel = request.opponent;
    }
    manager->SetOpponents(opponents);
    for (int i = 0; i < players; ++i) manager->SetPlayerGhost(i, request.ghost);
    manager->SetCurrentMapName(tracks[static_cast<size_t>(request.track)].thisName);
    manager->SetLapCount(request.laps);
    // Comes last, once the manager holds the complete setup. A true result means only that the
    // scene was asked for; Refused tells whether building it failed.
    manager->LoadScene(request.track);
    return true;
}

bool RaceRunner::Finished() {
    game::GameManager* manager = game::GameManager::Instance.Get();
    RaceResults* results = Results();
    // With no cars on the track yet, 0 finishes would equal 0 cars and the race would count as
    // over, so an empty list means not finished.
    if (!manager || !results || manager->curPlayerTrackers.empty()) return false;
    return results->finishes.size() >= manager->curPlayerTrackers.size();
}

bool RaceRunner::Refused() {
    game::GameManager* manager = game::GameManager::Instance.Get();
    return manager && manager->raceSceneFailed;
}

std::string RaceRunner::ResultJson() {
    nlohmann::json out;
    game::GameManager* manager = game::GameManager::Instance.Get();
    RaceResults* results = Results();
    out["finished"] = Finished();
    out["track"] = manager ? manager->currentMapName : std::string();
    out["laps"] = manager ? manager->lapCount : 0;
    nlohmann::json list = nlohmann::json::array();
    if (manager) {
        for (size_t i = 0; i < manager->curPlayerTrackers.size(); ++i) {
            game::Tracker* car = manager->curPlayerTrackers[i].Get();
            nlohmann::json r;
            r["player"] = static_cast<int>(i);
            r["name"] = i < manager->players.size() ? manager->players[i].playerName : std::string();
            const bool computer = manager->IsComputerPlayer(static_cast<int>(i));
            r["computer"] = computer;
            if (computer) r["level"] = manager->players[i].computerLevel;
            // Stays null for a car that is still driving; the finish is matched by player id
            // because the records lie in order of arrival.
            const RaceResults::Finish* finish = nullptr;
            if (results)
                for (const auto& f : results->finishes)
                    if (f.playerId == static_cast<int>(i)) finish = &f;
            r["finished"] = finish != nullptr;
            // Recorded positions count from 0 and the report counts from 1, which leaves 0 to mean
            // that the car has not finished.
            r["position"] = finish ? finish->position + 1 : 0;
            r["raceTime"] = finish ? Hundredths(finish->raceTime) : 0.0;
            const BlowUpCounter* counter = car ? car->gameObject()->GetComponent<BlowUpCounter>() : nullptr;
            r["blowUps"] = counter ? counter->blowUps : 0;
            // The tracker keeps the race time at each lap; a lap's time is the difference.
            nlohmann::json laps = nlohmann::json::array();
            if (car) {
                float previous = 0.0f;
                // Cumulative times of 31.2, 63.0 and 0 are reported as laps of 31.2 and 31.8.
                const auto& times = car->LapTimes();
                for (size_t lap = 0; lap < times.size(); ++lap) {
                    // A time of zero or less marks a lap not driven yet, so the list ends there
                    // and an unfinished race reports just its completed laps.
                    if (times[lap] <= 0.0f) break;
                    laps.push_back(Hundredths(times[lap] - previous));
                    previous = times[lap];
                }
            }
            r["lapTimes"] = laps;
            list.push_back(r);
        }
    }
    out["results"] = list;
    return out.dump();
}

} // namespace scenes
