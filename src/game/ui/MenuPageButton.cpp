/*
 * Passes the button's page index to the main menu, if one is set.
 */
#include "game/ui/MenuPageButton.h"

#include "game/ui/MainMenu.h"

namespace game {

void MenuPageButton::Open() {
    if (MainMenu* menu = mainMenu.Get()) menu->GoToMenu(menuIndex);
}

} // namespace game
