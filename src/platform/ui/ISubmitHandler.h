// ISubmitHandler: the submit button was pressed while this object is selected.
#pragma once

namespace platform {

class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

} // namespace platform
