// IPointerDownHandler: a pointer went down on the object (or on a child that handles no pointer-down itself).
// The object becomes the pointer's press target.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

} // namespace platform
