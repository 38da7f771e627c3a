/*
 * Turns the set-up page's sliders into a race: moves refresh the labels and pictures, and StartMap
 * reads the sliders again and hands the result to the game manager. The manager's people count
 * splits the slot rows, with lower slots read as ghost switches and the rest as opponent choices.
 * One slider value therefore means different things depending on that count, and OpponentOf and
 * GhostOf each reject the other's slots. Pictures are loaded when a track is first shown and kept
 * by track index.
 */
#include "game/ui/LevelSelection.h"

#include <algorithm>
#include <cctype>

#include "game/flow/GameManager.h"
#include "game/persistence/GhostStore.h"
#include "game/ui/PlayerSlider.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace game {

void LevelSelection::DoAwake() {
    LevelSelectionMenu::DoAwake();
    // The map slider is set to the first track before UpdateMap, so that the name, pictures and
    // slot rows are built for that track.
    if (PlayerSlider* map = mapSlider.Get())
        if (platform::Slider* s = map->GetSlider()) s->SetValue(0.0f);
    UpdateLaps();
    UpdateMap();
}

void LevelSelection::OnEnable() {
    LevelSelectionMenu::OnEnable();
    // The number of people or their names may have changed while the page was hidden, so the rows
    // are written again.
    UpdateSlots();
}

namespace {
int SliderValue(const PlayerSlider* row) {
    const platform::Slider* s = row ? row->GetSlider() : nullptr;
    return s ? static_cast<int>(s->Value()) : 0;
}
} // namespace

std::string LevelSelection::OpponentOf(int slot) const {
    const GameManager* manager = gameManager.Get();
    if (!manager || slot < 0 || slot >= static_cast<int>(slotSliders.size()) || slot < manager->PeopleCount())
        return {};
    // Value 0 means no opponent and the levels start at 1: with casual and expert, 2 gives element
    // 1, "expert". Values outside the list also give an empty string.
    const int v = SliderValue(slotSliders[static_cast<size_t>(slot)].Get());
    return v >= 1 && v <= static_cast<int>(opponentLevels.size()) ? opponentLevels[static_cast<size_t>(v - 1)]
                                                                  : std::string();
}

bool LevelSelection::GhostOf(int slot) const {
    const GameManager* manager = gameManager.Get();
    if (!manager || slot < 0 || slot >= static_cast<int>(slotSliders.size()) ||
        slot >= manager->PeopleCount())
        return false;
    return SliderValue(slotSliders[static_cast<size_t>(slot)].Get()) == 1;
}

void LevelSelection::UpdateSlots() {
    const GameManager* manager = gameManager.Get();
    // Without a manager the first row is still labelled as a person's, although GhostOf then
    // answers false for it.
    const int people = manager ? manager->PeopleCount() : 1;
    const RaceTrack* track = ShownTrack();
    const bool stored = track && GhostStore::Has(track->thisName);
    for (size_t k = 0; k < slotSliders.size(); ++k) {
        PlayerSlider* row = slotSliders[k].Get();
        platform::Slider* slider = row ? row->GetSlider() : nullptr;
        if (!slider) continue;
        const bool person = static_cast<int>(k) < people;
        // A person's slot is off or on; an empty slot is none or one of the levels.
        slider->SetMaxValue(person ? 1.0f : static_cast<float>(opponentLevels.size()));
        const int v = SliderValue(row);
        std::string text;
        if (person) {
            // The conditional yields a temporary string, which the reference keeps alive to the
            // end of this block.
            const std::string& name =
                manager && k < manager->players.size() ? manager->players[k].playerName : std::string();
            text = "Ghost" + (name.empty() ? std::string() : " for " + name) + ": " + (v == 1 ? "On" : "Off");
            // The switch can still be turned on without a stored run; the label only tells the
            // player that none exists for this track.
            if (!stored) text += " (no best run yet)";
        } else {
            std::string level = v >= 1 && v <= static_cast<int>(opponentLevels.size())
                                    ? opponentLevels[static_cast<size_t>(v - 1)]
                                    : std::string("none");
            if (!level.empty())
                level[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(level[0])));
            text = "Opponent: " + level;
        }
        row->SetText(text);
    }
}

int LevelSelection::GetLapCount() const {
    const platform::Slider* s = lapsSlider ? lapsSlider->GetSlider() : nullptr;
    return s ? static_cast<int>(s->Value()) : 0;
}

void LevelSelection::UpdateLaps() {
    if (PlayerSlider* laps = lapsSlider.Get()) laps->SetText(lapString + std::to_string(GetLapCount()));
}

void LevelSelection::UpdateMap() {
    const RaceTrack* track = ShownTrack();
    if (!track) return;
    const size_t index = static_cast<size_t>(GetMap());
    if (covers.size() < raceTracks.size()) covers.resize(raceTracks.size());
    // A failed load leaves the element empty, so the picture is tried and the error logged again
    // at the next update for that track.
    if (!covers[index] && !track->coverImage.empty()) {
        if (auto texture = platform::Texture::LoadShared(platform::Paths::AssetsDir() / track->coverImage))
            covers[index] = std::make_shared<platform::Sprite>(texture);
        else
            platform::Log::Error(track->thisName + ": cover picture " + track->coverImage +
                                 " cannot be shown");
    }
    // An empty cover is set too, so that the previous track's picture does not stay under the new
    // name. The background below is replaced only when one is loaded, which keeps the old one
    // otherwise.
    if (platform::Image* cover = mapCoverImage.Get()) cover->SetSprite(covers[index]);
    if (backgrounds.size() < raceTracks.size()) backgrounds.resize(raceTracks.size());
    if (!backgrounds[index] && !track->menuBackground.empty()) {
        if (auto texture =
                platform::Texture::LoadShared(platform::Paths::AssetsDir() / track->menuBackground))
            backgrounds[index] = std::make_shared<platform::Sprite>(texture);
        else
            platform::Log::Error(track->thisName + ": menu background " + track->menuBackground +
                                 " cannot be shown");
    }
    if (platform::Image* background = menuBackgroundImage.Get(); background && backgrounds[index])
        background->SetSprite(backgrounds[index]);
    LevelSelectionMenu::UpdateMap();
    // Rows depend on the track as well, since the ghost label tells whether a best run is stored
    // for it.
    UpdateSlots();
}

void LevelSelection::OnSliderMove(int sliderId) {
    // The map id is tested first; with firstSlotSliderId at 2, ids from 2 up are slot rows and
    // what remains is the laps slider.
    if (sliderId == mapSliderId)
        UpdateMap();
    else if (sliderId >= firstSlotSliderId)
        UpdateSlots();
    else
        UpdateLaps();
}

void LevelSelection::StartMap() {
    if (raceTracks.empty()) return;
    GameManager* manager = gameManager.Get();
    if (!manager) return;
    manager->SetLapCount(GetLapCount());
    // The computer players take the empty slots in order, each in the first colour nobody has.
    std::vector<PlayerContainer> opponents;
    std::vector<int> taken;
    // People's colours are reserved before any opponent chooses. With one person on colour 0, slot
    // 1 casual, slot 2 none and slot 3 expert, the opponents get colours 1 and 2.
    for (int i = 0; i < manager->PeopleCount() && i < static_cast<int>(manager->players.size()); ++i)
        taken.push_back(manager->players[static_cast<size_t>(i)].playerColorId);
    for (int slot = manager->PeopleCount(); slot < static_cast<int>(slotSliders.size()); ++slot) {
        const std::string level = OpponentOf(slot);
        if (level.empty()) continue;
        // A slot gets no opponent when every palette colour is taken, since the loop then ends
        // without adding one.
        for (size_t c = 0; c < playerColors.colors.size() && c < playerColors.colorNames.size(); ++c) {
            if (std::find(taken.begin(), taken.end(), static_cast<int>(c)) != taken.end()) continue;
            taken.push_back(static_cast<int>(c));
            // The slot number is kept rather than the position in the list, so a skipped slot
            // leaves a gap in the numbering.
            opponents.emplace_back(playerColors.colors[c], playerColors.colorNames[c], slot,
                                   static_cast<int>(c));
            opponents.back().computerLevel = level;
            break;
        }
    }
    manager->SetOpponents(opponents);
    for (int i = 0; i < manager->PeopleCount(); ++i) manager->SetPlayerGhost(i, GhostOf(i));
    // Loading comes last, after the laps, opponents and ghost choices have been handed over.
    manager->LoadScene(GetMap());
}

} // namespace game
