// The layers that belong to one player's view only, and the culling masks of the two player views.
// A per-player object (a player's aim marker, say) goes on its player's layer; the first player's
// camera hides the second player's layer and the other camera hides the first player's, so in a split
// screen neither player sees the other's marker. Everything on any other layer is drawn by both.
// These are the defaults of the camera rigs' designer values; the car recipes use PlayerLayer.
#pragma once

#include <cstdint>

namespace game {

class CameraLayers {
public:
    static constexpr int firstPlayerLayer = 20;  // drawn only by player index 0's camera
    static constexpr int secondPlayerLayer = 21; // drawn only by player index 1's camera

    // Culling mask of the first player's camera (also the one camera of a one-player race).
    static constexpr uint32_t firstPlayerViewMask = ~(1u << secondPlayerLayer);
    // Culling mask of every other player's camera.
    static constexpr uint32_t secondPlayerViewMask = ~(1u << firstPlayerLayer);

    // The private layer of a player index; indexes without a view of their own get the default layer 0,
    // which every camera draws.
    static constexpr int PlayerLayer(int playerIndex) {
        return playerIndex == 0 ? firstPlayerLayer : playerIndex == 1 ? secondPlayerLayer : 0;
    }
};

} // namespace game
