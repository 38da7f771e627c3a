// The printed best-times table of the track shown: one text line per place, each in the colour
// whose palette name is the entry's player name (the palette's first colour when none matches or
// the place is empty); the latest result's name comes underlined from the table. The reset button
// deletes the shown track's table.
#pragma once

#include <string>
#include <vector>

#include "game/flow/ColorPallet.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
class Text;
} // namespace platform

namespace game {

class HighScoreManager;

class HighScoreMenu : public platform::Component {
public:
    platform::Ref<HighScoreManager> highScoreManager;      // designer
    std::vector<platform::Ref<platform::Text>> highScores; // designer: one per place, place 1 first
    ColorPallet playerColors;                              // designer
    // designer, may be unset: shown instead of the lines while the shown table has no entry, so
    // an empty page reads as "no times yet" and not as a fault.
    platform::Ref<platform::GameObject> emptyNote;

    void UpdateHighScorePrint();
    void ResetHighScore();

    // The colour of an entry name: the first palette name equal to it, else colour 0.
    platform::Color ColorOfName(const std::string& name) const;
};

} // namespace game
