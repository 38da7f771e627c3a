// Wiring: the check on a reference that a scene recipe must set and that the game cannot do
// without (a designer reference). A missing one is a mistake in the recipe, not a state of play:
//  - it is reported as an error naming the owner and the field, once per owner and field, however
//    often the code meets it (a frame loop does not flood the log);
//  - in the dev build it then stops the program (an assertion), so the mistake shows where it was
//    made; other builds go on and skip what needed the reference.
// Tests that check the report turn the stop off with SetFatal(false).
#pragma once

#include <string_view>

#include "platform/core/Ref.h"

namespace platform {

class Wiring {
public:
    // True when set; otherwise reports (once) and, when fatal, stops.
    template <typename T>
    static bool Require(const Ref<T>& ref, std::string_view owner, std::string_view field) {
        if (ref) return true;
        Missing(owner, field);
        return false;
    }
    template <typename T>
    static bool Require(const T* pointer, std::string_view owner, std::string_view field) {
        if (pointer) return true;
        Missing(owner, field);
        return false;
    }
    static void Missing(std::string_view owner, std::string_view field);

    static void SetFatal(bool fatal);
    static bool Fatal();
    // Forgets what was reported, so the next miss is reported again (tests).
    static void ForgetReports();
};

} // namespace platform
