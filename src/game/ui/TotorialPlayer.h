// The tutorial: shows exactly one of its slides, steps forwards and backwards, and when the
// players step past either end or skip, rewinds to the first slide and returns to the title page.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class MainMenu;

class TotorialPlayer : public platform::Component {
public:
    static constexpr int titleMenu = 0;

    std::vector<platform::Ref<platform::GameObject>> introObjects; // designer: the slides, at least one
    platform::Ref<MainMenu> mainMenu;                              // designer
    int currentSlide = 0;

    void PlayNextSlide(int step);
    // Argument-free forms for the buttons.
    void NextSlide() { PlayNextSlide(1); }
    void PreviousSlide() { PlayNextSlide(-1); }
    void SkipButton();
    void ResetTutorial();

private:
    void ShowSlide(int index, bool show);
};

} // namespace game
