// ISelectHandler: the object became the event system's selected object (keyboard and pad navigation).
#pragma once

namespace platform {

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

} // namespace platform
