// IBeginDragHandler: the pointer that went down on this object's drag area moved past the drag threshold.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

} // namespace platform
