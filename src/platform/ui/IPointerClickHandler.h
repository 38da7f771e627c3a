// IPointerClickHandler: the pointer went down and up on this object without dragging.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace platform
