/*
 * Prints the score manager's listing into the text lines and picks each line's colour by looking
 * the entry's name up in the palette. A reset changes the manager first and then prints again from
 * it.
 */
#include "game/ui/HighScoreMenu.h"

#include "game/persistence/HighScoreManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

platform::Color HighScoreMenu::ColorOfName(const std::string& name) const {
    size_t index = 0;
    for (size_t i = 0; i < playerColors.colorNames.size(); ++i)
        if (playerColors.colorNames[i] == name) {
            index = i;
            break;
        }
    // With names Red, Blue, Green, "Blue" gives index 1 and an unknown name gives 0. White is used
    // when the palette has no colour at that index, as with an empty palette.
    return index < playerColors.colors.size() ? playerColors.colors[index] : platform::Color::White();
}

void HighScoreMenu::UpdateHighScorePrint() {
    const HighScoreManager* scores = highScoreManager.Get();
    if (!scores) return;
    const HighScoreListing listing = scores->ReturnScores();
    // Stays true when there are no lines at all or when every line is blank.
    bool empty = true;
    for (const std::string& line : listing.scoreLines) empty = empty && line.empty();
    if (platform::GameObject* note = emptyNote.Get(); note && note->ActiveSelf() != empty)
        note->SetActive(empty);
    for (size_t i = 0; i < highScores.size(); ++i) {
        platform::Text* line = highScores[i].Get();
        if (!line) continue;
        // Places beyond the end of the listing are blanked, so that text from a longer table does
        // not stay on screen.
        const bool has = i < listing.scoreLines.size();
        line->SetText(has ? listing.scoreLines[i] : std::string());
        line->color = ColorOfName(has ? listing.scoreNames[i] : std::string());
    }
}

void HighScoreMenu::ResetHighScore() {
    HighScoreManager* scores = highScoreManager.Get();
    if (!scores) return;
    scores->ClearHighScores();
    scores->SetRank(-1);
    scores->ReLoadHighScore();
    // Printing comes last because it shows whatever the manager returns after the clear and the
    // reload.
    UpdateHighScorePrint();
}

} // namespace game
