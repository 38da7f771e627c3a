// The main menu's back key: "Cancel" (Escape, Backspace, a pad's B) goes back one page while the
// menu scene is loaded: it closes the options page when that is open, and otherwise presses the
// back button of the page that is shown (the title page has none). The race menus have keys of
// their own; this one stays quiet outside the menu scene, so one press never does two things.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
}

namespace game {

class GameManager;
class MainMenu;
class OptionMenu;

class MainMenuKeys : public platform::Component {
public:
    platform::Ref<MainMenu> mainMenu;                         // designer
    platform::Ref<OptionMenu> optionMenu;                     // designer
    std::vector<platform::Ref<platform::Button>> backButtons; // designer: per page index, may be empty

    void Update() override;
    // One press of Cancel, as Update hands it on.
    void OnCancel();
};

} // namespace game
