/*
 * Builds the slider rows when the menu wakes and turns their values into a player list when the
 * start button is pressed. The base class's DoAwake has to run first, because the slider range and
 * the colour lookups use the palette it copies. StartButton fills four parallel lists, where entry
 * n of each describes the same player, and passes them on only after the whole pass has ended
 * without a clash.
 */
#include "game/ui/PlayerSelection.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuNavigation.h"
#include "game/ui/PlayerSlider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace game {

namespace {
platform::Slider* SliderOf(const platform::Ref<PlayerSlider>& s) {
    return s ? s->GetSlider() : nullptr;
}
} // namespace

void PlayerSelection::DoAwake() {
    PlayerSlidersMenu::DoAwake();
    GameManager* manager = gameManager.Get();
    playerSliderCount = manager ? manager->GetMaxPlayerNumber() : GameManager::MaxPlayerNumber;
    platform::Transform* container = playerSlidersTransform.Get();
    playerSliders.clear();
    for (int i = 0; i < playerSliderCount; ++i) {
        platform::GameObject* copy = playerSlider.Instantiate(*world(), container);
        PlayerSlider* slider = copy ? copy->GetComponent<PlayerSlider>() : nullptr;
        if (!slider) continue;
        slider->SetText(playerText + std::to_string(i + 1));
        copy->transform()->SetAsLastSibling();
        // The top value equals the palette size because 0 is taken by "no player": with 6 colours
        // the slider runs to 6, which selects index 5.
        if (platform::Slider* s = slider->GetSlider()) s->SetMaxValue(static_cast<float>(colorCount));
        playerSliders.emplace_back(slider);
    }
    // The first slot starts on the first colour, so pressing start straight away already gives a
    // one-player race.
    if (!playerSliders.empty())
        if (platform::Slider* first = SliderOf(playerSliders[0])) first->SetValue(1.0f);
    // Each copy was moved to the end of its siblings, so the buttons move after them, start before
    // back.
    if (platform::GameObject* start = startButton.Get()) start->transform()->SetAsLastSibling();
    if (platform::GameObject* back = backButton.Get()) back->transform()->SetAsLastSibling();
    LinkNavigation();
}

void PlayerSelection::LinkNavigation() {
    std::vector<platform::Selectable*> sliders;
    for (const auto& s : playerSliders)
        if (platform::Slider* slider = SliderOf(s)) sliders.push_back(slider);
    std::vector<platform::Selectable*> buttons;
    for (platform::GameObject* row : {startButton.Get(), backButton.Get()}) {
        if (!row) continue;
        std::vector<platform::Selectable*> found;
        row->GetComponentsInChildren(found, true);
        buttons.insert(buttons.end(), found.begin(), found.end());
    }
    MenuNavigation::Link(sliders, buttons);
}

void PlayerSelection::StartButton() {
    chosenColors.clear();
    chosenNames.clear();
    chosenCorners.clear();
    chosenColorIds.clear();
    int count = 0;
    bool conflict = false;
    for (size_t i = 0; i < playerSliders.size(); ++i) {
        platform::Slider* slider = SliderOf(playerSliders[i]);
        if (!slider) continue;
        // Value 0 gives -1 and is skipped as an empty slot; value 3 gives index 2, the third
        // colour.
        const int b = static_cast<int>(slider->Value()) - 1;
        if (b < 0 || b >= colorCount) continue;
        const platform::Color& color = colors[static_cast<size_t>(b)];
        // The comparison is by colour, not index, so two equal palette entries also clash. The
        // loop goes on after a clash, resetting every later duplicate in one press.
        if (std::find(chosenColors.begin(), chosenColors.end(), color) != chosenColors.end()) {
            slider->SetValue(0.0f);
            conflict = true;
            continue;
        }
        chosenColors.push_back(color);
        chosenNames.push_back(static_cast<size_t>(b) < colorNames.size() ? colorNames[static_cast<size_t>(b)]
                                                                         : std::string());
        // The slot index is kept, not the player's rank in the list: with slots 0 and 2 in use the
        // corners are 0 and 2 while count is 2.
        chosenCorners.push_back(static_cast<int>(i));
        chosenColorIds.push_back(colorIds[static_cast<size_t>(b)]);
        ++count;
    }
    if (conflict) return;
    if (count == 0) {
        if (!playerSliders.empty())
            if (platform::Slider* first = SliderOf(playerSliders[0])) first->SetValue(1.0f);
        return;
    }
    GameManager* manager = gameManager.Get();
    if (!manager) return;
    manager->SetPlayerNumber(count);
    manager->SetPlayerColors(chosenColors, chosenNames, chosenCorners, chosenColorIds);
    if (MainMenu* menu = mainMenu.Get()) menu->GoToMenu(levelSelectionMenu);
}

} // namespace game
