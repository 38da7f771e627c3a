// The object layers of the game. Layers drive the physics collision matrix, the ground ray's mask
// and the cameras' culling masks.
#pragma once

namespace game {

struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Ground = 8;    // ground sprites and their ground boxes
    static constexpr int Walls = 9;     // track walls
    static constexpr int Cars = 10;     // car bodies
    static constexpr int Rope = 11;     // rope nodes and hooks
    static constexpr int Triggers = 12; // checkpoint areas and their exits
    static constexpr int Decor = 13;    // scenery drawn above the ground
    static constexpr int Trucks = 14;   // trucks driving their loops
};

} // namespace game
