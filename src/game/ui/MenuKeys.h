// The race menus' keys: "Pause" (Escape, a pad's Start) pauses a running race; "Pause" or
// "Cancel" on the pause menu resumes it, and on the options panel closes the panel. Nothing
// happens on the win screen (there any Pause would restart the track) or outside a race. One
// component decides for all of them, so one key press never does two things in one frame.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class GameFlow;
class IngameMenu;
class OptionMenu;

class MenuKeys : public platform::Component {
public:
    platform::Ref<IngameMenu> ingameMenu; // designer
    platform::Ref<OptionMenu> optionMenu; // designer
    platform::Ref<GameFlow> gameManager;  // GameFlow::Instance when left unset

    void Update() override;
    // One press of the keys, as Update hands it on (tests call it directly).
    void OnKeys(bool pausePressed, bool cancelPressed);
};

} // namespace game
