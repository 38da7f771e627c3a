/*
 * Writes the explicit neighbour links of one page into its sliders and buttons. With sliders A, B
 * and buttons X, Y and no primary given, down runs A, B, Y and up from A also lands on Y; from X
 * or Y, up goes to B and down to A.
 */
#include "game/ui/MenuNavigation.h"

#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace game {

void MenuNavigation::Link(const std::vector<platform::Selectable*>& sliders,
                          const std::vector<platform::Selectable*>& buttons, platform::Selectable* primary) {
    using Navigation = platform::Selectable::Navigation;
    // Leaves existing links untouched, and keeps back() below from being called on an empty list.
    if (buttons.empty()) return;
    if (!primary) primary = buttons.back();
    for (size_t i = 0; i < sliders.size(); ++i) {
        Navigation& nav = sliders[i]->navigation;
        nav.mode = Navigation::Mode::Explicit;
        nav.selectOnUp = i > 0 ? sliders[i - 1] : primary;
        nav.selectOnDown = i + 1 < sliders.size() ? sliders[i + 1] : primary;
        nav.selectOnLeft = nullptr;
        nav.selectOnRight = nullptr;
        // Read once, when the page is built.
        if (auto* slider = dynamic_cast<platform::Slider*>(sliders[i]))
            slider->submitButton = dynamic_cast<platform::Button*>(primary);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        Navigation& nav = buttons[i]->navigation;
        nav.mode = Navigation::Mode::Explicit;
        nav.selectOnUp = sliders.empty() ? nullptr : sliders.back();
        nav.selectOnDown = sliders.empty() ? nullptr : sliders.front();
        // The row does not wrap: the first button has no left neighbour and the last no right one.
        nav.selectOnLeft = i > 0 ? buttons[i - 1] : nullptr;
        nav.selectOnRight = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
    }
}

} // namespace game
