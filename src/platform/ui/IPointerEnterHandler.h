// IPointerEnterHandler: a pointer came over the object or one of its children. A mouse hovers; a touch enters
// when it goes down and leaves when it lifts.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

} // namespace platform
