// How keyboard and pad players walk a menu page: up and down go through the page's sliders in
// order and then to its row of buttons (left and right stay the sliders' own steps); in the row
// left and right move between the buttons, and up and down go back to the sliders, wrapping
// round. Down from the last slider lands on primary (unset: the row's last button, the one that
// goes on), and Submit on a slider presses primary: a page whose values can stay is left with Enter.
#pragma once

#include <vector>

namespace platform {
class Selectable;
}

namespace game {

class MenuNavigation {
public:
    static void Link(const std::vector<platform::Selectable*>& sliders,
                     const std::vector<platform::Selectable*>& buttons,
                     platform::Selectable* primary = nullptr);
};

} // namespace game
