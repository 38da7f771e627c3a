/*
 * Gives the camera one of two designer masks; without a camera it does nothing.
 */
#include "game/camera/CameraLayerPicker.h"

namespace game {

void CameraLayerPicker::SetCameraRenderLayers(bool firstCamera) {
    if (platform::Camera* camera = thisCamera.Get())
        camera->cullingMask = firstCamera ? layerMastOnePlayer : layerMastTwoPlayer;
}

} // namespace game
