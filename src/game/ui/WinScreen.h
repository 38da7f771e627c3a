// The finishing table: one text line per player, created hidden at each race build, filled in as
// each car finishes (winner first) and shown all together when the race is over. The restart and
// main-menu buttons always follow the lines in the table's container.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace platform

namespace game {

class WinScreen : public platform::Component {
public:
    platform::Ref<platform::Transform> playerTable;            // designer: the lines' container
    platform::Ref<platform::GameObject> playerTableGameObject; // designer
    platform::Ref<platform::Button> restartMenuButton;         // designer, may be absent
    platform::Ref<platform::Button> mainMenuButton;            // designer
    // designer: the recipe of one line; its root (or a child) carries the line's Text.
    platform::Prefab playerTableEntry;
    // Index = finishing position (0 = winner).
    std::vector<platform::Ref<platform::GameObject>> entryObjects;
    std::vector<platform::Ref<platform::Text>> entryTexts;
    int entryCount = 0;
    int displayCount = 0;

    // Fresh hidden lines, count of them; the old ones are destroyed at once.
    void SetupWinScreen(int count);
    void SpawnWinTexts();
    void SetupDisplayCount(int count) { displayCount = count; }
    // Handler of the game manager's finish event. A position without a line is ignored.
    void SetWinText(int position, const std::string& text, platform::Color color);
    void ShowWinScreen(bool show);
};

} // namespace game
