// IMoveHandler: a navigation move (arrow keys, pad) arrived while this object is selected.
#pragma once

#include "platform/ui/MoveDirection.h"

namespace platform {

class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(MoveDirection direction) = 0;
};

} // namespace platform
