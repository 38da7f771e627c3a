// Start-up step run once when the application starts: the pointer stays inside the game window and
// the screen never dims or sleeps during play.
#pragma once

namespace game {

class AppSetUp {
public:
    static void Run();
};

} // namespace game
