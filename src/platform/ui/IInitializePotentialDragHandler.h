// IInitializePotentialDragHandler: a pointer went down on something this object could drag; the handler may
// switch the drag threshold off (eventData.useDragThreshold = false) so the drag starts at the first
// movement.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

} // namespace platform
