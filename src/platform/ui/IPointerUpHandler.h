// IPointerUpHandler: the pointer that went down on this object (its press target) was released, wherever it
// is now. Comes before the click and before the end of a drag.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

} // namespace platform
