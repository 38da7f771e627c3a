/*
 * Keeps two parallel lists, line objects and their texts, indexed by finishing position.
 * SetupWinScreen rebuilds them, SetWinText fills them while they are still hidden, and
 * ShowWinScreen switches them on or off together.
 */
#include "game/ui/WinScreen.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;
using platform::Text;

void WinScreen::SetupWinScreen(int count) {
    // At once, not at the end of the frame: the table's layout must see only the fresh lines.
    for (const auto& entry : entryObjects)
        if (GameObject* go = entry.Get()) world()->DestroyImmediate(go);
    count = std::max(count, 0);
    entryCount = count;
    // Setup resets the display count to all lines, so a smaller one has to be set after this call.
    displayCount = count;
    // Both lists get their full size before spawning, so a line that can't be created leaves an
    // empty reference and the other positions stay in place.
    entryObjects.assign(static_cast<size_t>(count), {});
    entryTexts.assign(static_cast<size_t>(count), {});
    SpawnWinTexts();
}

void WinScreen::SpawnWinTexts() {
    platform::Transform* table = playerTable.Get();
    if (!table || !playerTableEntry.IsValid()) return;
    for (int k = 0; k < entryCount; ++k) {
        GameObject* line = playerTableEntry.Instantiate(*world(), table);
        if (!line) continue;
        Text* text = line->GetComponentInChildren<Text>(true);
        entryObjects[static_cast<size_t>(k)] = line;
        entryTexts[static_cast<size_t>(k)] = text;
        line->transform()->SetAsLastSibling();
        // Text and object are both switched off here, and ShowWinScreen sets both again.
        if (text) text->SetEnabled(false);
        line->SetActive(false);
    }
    if (platform::Button* restart = restartMenuButton.Get()) restart->transform()->SetAsLastSibling();
    if (platform::Button* mainMenu = mainMenuButton.Get()) mainMenu->transform()->SetAsLastSibling();
}

void WinScreen::SetWinText(int position, const std::string& text, platform::Color color) {
    if (position < 0 || position >= entryCount || position >= static_cast<int>(entryTexts.size())) return;
    if (Text* line = entryTexts[static_cast<size_t>(position)].Get()) {
        line->SetText(text);
        line->color = color;
    }
}

void WinScreen::ShowWinScreen(bool show) {
    if (GameObject* table = playerTableGameObject.Get()) table->SetActive(show);
    // The clamp keeps the shown count within the existing lines: with 4 lines, a display count of
    // 2 shows positions 0 and 1, and 6 shows all four.
    const int shown = std::clamp(displayCount, 0, entryCount);
    for (int k = 0; k < entryCount && k < static_cast<int>(entryObjects.size()); ++k) {
        const bool on = show && k < shown;
        if (Text* text = entryTexts[static_cast<size_t>(k)].Get()) text->SetEnabled(on);
        if (GameObject* go = entryObjects[static_cast<size_t>(k)].Get()) go->SetActive(on);
    }
}

} // namespace game
