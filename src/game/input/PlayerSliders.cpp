/*
 * Sets the slider area's side offsets from the legend's measurements, at Awake and on later calls;
 * a missing reference leaves everything unchanged.
 */
#include "game/input/PlayerSliders.h"

namespace game {

void PlayerSliders::Awake() {
    AdjustRectTransform();
}

void PlayerSliders::AdjustRectTransform() {
    const platform::RectTransform* noPlayer = noPlayerRectTransform.Get();
    const platform::RectTransform* legend = legendrectTransform.Get();
    platform::RectTransform* area = thisRectTransform.Get();
    if (!noPlayer || !legend || !area) return;
    const float w = noPlayer->sizeDelta.x;
    noPlayerWidth = w;
    if (w == lastNoPlayerWidth) return;
    lastNoPlayerWidth = w;
    // A left inset of 10 and an item width of 40 give 30 on each side.
    const float inset = legend->OffsetMin().x + w * 0.5f;
    area->SetOffsetMin({inset, 0.0f});
    area->SetOffsetMax({-inset, 0.0f});
}

} // namespace game
