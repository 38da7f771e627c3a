// Button: a selectable that raises onClick when it is clicked (a pointer went down and up on it
// without dragging) or submitted while selected. Nothing happens while it is not interactable.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/ISubmitHandler.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    // Raises onClick when the button is active, enabled and interactable.
    void Press();

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnSubmit() override;
};

} // namespace platform
