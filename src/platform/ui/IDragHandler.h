// IDragHandler: each movement of a pointer that drags this object. The object keeps receiving its pointer's
// drag until release, even when the pointer is far outside it.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

} // namespace platform
