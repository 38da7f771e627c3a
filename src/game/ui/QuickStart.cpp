/*
 * Starts a race without the selection page by building the same four player lists from the palette
 * and handing them to the game manager. Players, map name and laps are all set before LoadScene is
 * called.
 */
#include "game/ui/QuickStart.h"

#include <algorithm>

#include "game/flow/GameManager.h"

namespace game {

void QuickStart::StartRace() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager || palette.colors.empty()) return;
    const auto& tracks = manager->GetRaceTracks();
    // A chooser's track replaces the stored index, and the range check below then covers either
    // source.
    if (TrackChooser* chooser = trackChooser.Get()) trackIndex = chooser->trackIndex;
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks.size())) return;
    const int count = std::clamp(players, 1, GameManager::MaxPlayerNumber);
    std::vector<platform::Color> colors;
    std::vector<std::string> names;
    std::vector<int> corners, ids;
    for (int i = 0; i < count; ++i) {
        // Colours repeat when players outnumber them: with two colours, i = 2 wraps to k = 0.
        const size_t k = static_cast<size_t>(i) % palette.colors.size();
        colors.push_back(palette.colors[k]);
        names.push_back(k < palette.colorNames.size() ? palette.colorNames[k] : std::string("Player"));
        corners.push_back(i);
        ids.push_back(static_cast<int>(k));
    }
    manager->SetPlayerNumber(count);
    manager->SetPlayerColors(colors, names, corners, ids);
    manager->SetCurrentMapName(tracks[static_cast<size_t>(trackIndex)].thisName);
    manager->SetLapCount(laps);
    manager->LoadScene(trackIndex);
}

void QuickStart::Quit() {
    if (GameManager* manager = GameManager::Instance.Get()) manager->CloseApp();
}

} // namespace game
