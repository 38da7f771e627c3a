/*
 * Keeps the chosen track index and publishes it through Show, which runs once at start and again
 * after each press.
 */
#include "game/ui/TrackChooser.h"

#include "game/flow/GameManager.h"

namespace game {

void TrackChooser::Start() { Show(); }

void TrackChooser::NextTrack() {
    GameManager* manager = GameManager::Instance.Get();
    const int count = manager ? static_cast<int>(manager->GetRaceTracks().size()) : 0;
    // With three tracks the index goes 0, 1, 2, 0; an empty list or no manager resets it to 0.
    trackIndex = count > 0 ? (trackIndex + 1) % count : 0;
    Show();
}

void TrackChooser::Show() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    const auto& tracks = manager->GetRaceTracks();
    if (tracks.empty()) return;
    if (trackIndex >= static_cast<int>(tracks.size())) trackIndex = 0;
    const std::string& name = tracks[static_cast<size_t>(trackIndex)].thisName;
    manager->SetCurrentMapName(name);
    if (platform::Text* t = caption.Get()) t->SetText("Track: " + name);
}

} // namespace game
