/*
 * Chooses an ordinal suffix from a number's last digits.
 */
#include "game/race/GameMath.h"

#include "game/race/GameConstants.h"

namespace game {

const std::string& GameMath::OrdinalSuffix(int n) {
    // 111 gives 1 and 11, so "th"; 21 gives 1 and 21, so "st".
    const int mod10 = n % 10;
    const int mod100 = n % 100;
    if (mod10 == 1 && mod100 != 11) return GameConstants::ordinalSuffixes[0];
    if (mod10 == 2 && mod100 != 12) return GameConstants::ordinalSuffixes[1];
    if (mod10 == 3 && mod100 != 13) return GameConstants::ordinalSuffixes[2];
    return GameConstants::ordinalSuffixes[3];
}

} // namespace game
