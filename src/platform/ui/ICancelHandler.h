// ICancelHandler: the cancel button was pressed while this object is selected.
#pragma once

namespace platform {

class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};

} // namespace platform
