// IDeselectHandler: the object stopped being the selected object.
#pragma once

namespace platform {

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace platform
