// Chooses which layers a camera rig's camera draws: the first player's camera draws
// layerMastOnePlayer, every other camera layerMastTwoPlayer (see CameraLayers for the defaults), so
// each player's private objects show in that player's view only.
#pragma once

#include <cstdint>

#include "game/camera/CameraLayers.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace game {

class CameraLayerPicker : public platform::Component {
public:
    platform::Ref<platform::Camera> thisCamera;                       // designer
    uint32_t layerMastOnePlayer = CameraLayers::firstPlayerViewMask;  // designer: first player's camera
    uint32_t layerMastTwoPlayer = CameraLayers::secondPlayerViewMask; // designer: every other camera

    void SetCameraRenderLayers(bool firstCamera);
};

} // namespace game
