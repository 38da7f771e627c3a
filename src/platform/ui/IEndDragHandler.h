// IEndDragHandler: the pointer dragging this object was released (after its pointer-up and click).
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace platform
