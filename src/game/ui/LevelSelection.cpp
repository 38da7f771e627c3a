#include "game/ui/LevelSelection.h"

#include "game/flow/GameManager.h"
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
    if (PlayerSlider* map = mapSlider.Get())
        if (platform::Slider* s = map->GetSlider()) s->SetValue(0.0f);
    UpdateLaps();
    UpdateMap();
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
    if (!covers[index] && !track->coverImage.empty()) {
        if (auto texture = platform::Texture::LoadShared(platform::Paths::AssetsDir() / track->coverImage))
            covers[index] = std::make_shared<platform::Sprite>(texture);
        else
            platform::Log::Error(track->thisName + ": cover picture " + track->coverImage + " cannot be shown");
    }
    if (platform::Image* cover = mapCoverImage.Get()) cover->SetSprite(covers[index]);
    if (backgrounds.size() < raceTracks.size()) backgrounds.resize(raceTracks.size());
    if (!backgrounds[index] && !track->menuBackground.empty()) {
        if (auto texture = platform::Texture::LoadShared(platform::Paths::AssetsDir() / track->menuBackground))
            backgrounds[index] = std::make_shared<platform::Sprite>(texture);
        else
            platform::Log::Error(track->thisName + ": menu background " + track->menuBackground + " cannot be shown");
    }
    if (platform::Image* background = menuBackgroundImage.Get(); background && backgrounds[index])
        background->SetSprite(backgrounds[index]);
    LevelSelectionMenu::UpdateMap();
}

void LevelSelection::OnSliderMove(int sliderId) {
    if (sliderId == mapSliderId)
        UpdateMap();
    else
        UpdateLaps();
}

void LevelSelection::StartMap() {
    if (raceTracks.empty()) return;
    GameManager* manager = gameManager.Get();
    if (!manager) return;
    manager->SetLapCount(GetLapCount());
    manager->LoadScene(GetMap());
}

} // namespace game
