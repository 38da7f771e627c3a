// Gives keyboard and pad players a starting point on a menu page: when the page is shown its
// first control becomes the event system's selection (so Submit works at once and the arrows move
// from there) - the designer's choice, or else the first navigable control inside the page; when
// the page is hidden a selection left inside it is cleared.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Selectable;
}

namespace game {

class SelectOnEnable : public platform::Component {
public:
    platform::Ref<platform::Selectable> firstSelected; // designer

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // Selects the page's first control; false when the page has none yet.
    bool SelectFirst();
    // Controls that a page makes while it is first shown wake after it: then the next frame
    // selects, unless something was selected meanwhile.
    bool pending = false;
};

} // namespace game
