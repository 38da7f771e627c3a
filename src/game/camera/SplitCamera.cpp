#include "game/camera/SplitCamera.h"

namespace game {

void SplitCamera::SetCameraRect(platform::ViewportRect rect) {
    if (platform::Camera* camera = thisCamera.Get()) camera->rect = rect;
}

platform::ViewportRect SplitCamera::ViewRect(int playerIndex, int playerNumber) {
    // With at most two players the views never need stacking, so every view is full height.
    const float width = playerNumber > 1 ? 0.5f : 1.0f;
    const float x = playerNumber > 1 && playerIndex % 2 == 0 ? 0.5f : 0.0f;
    return {x, 0.0f, width, 1.0f};
}

} // namespace game
