// IPointerExitHandler: a pointer left the object and all of its children.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

} // namespace platform
