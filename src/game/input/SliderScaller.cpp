#include "game/input/SliderScaller.h"

namespace game {

void SliderScaller::SetSplitScreen(bool split) {
    platform::RectTransform* area = sliderRectTransform.Get();
    if (!area) return;
    // Offsets are relative to the anchors, so the anchors go first.
    area->anchorMin = split ? anchorMinSlitScreen : anchorMinNotSplitScreen;
    area->anchorMax = split ? anchorMaxSlitScreen : anchorMaxNotSplitScreen;
    area->SetOffsetMin(split ? offsetMinSlitScreen : offsetMinNotSplitScreen);
    area->SetOffsetMax(split ? offsetMaxSlitScreen : offsetMaxNotSplitScreen);
}

} // namespace game
