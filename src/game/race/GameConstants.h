// Fixed values that many parts of the race read: ordinal suffixes, the road indicator colours and a
// few shared vectors. Made once, never changed.
#pragma once

#include <array>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace game {

class GameConstants {
public:
    static inline const std::array<std::string, 4> ordinalSuffixes{"st", "nd", "rd", "th"};
    // Entry 0 while a car is on the road, entry 1 while it is off it.
    static inline const std::array<platform::Color, 2> roadColors{
        platform::Color{1.0f, 1.0f, 1.0f, 1.0f}, platform::Color{0.1764706f, 0.2039216f, 0.2117647f, 1.0f}};
    static inline const platform::Vector3 zeroVector{0.0f, 0.0f, 0.0f};
    static inline const platform::Vector3 oneVector{1.0f, 1.0f, 1.0f};
    static inline const platform::Quaternion identityRotation = platform::Quaternion::Identity();
};

} // namespace game
