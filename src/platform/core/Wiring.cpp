#include "platform/core/Wiring.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {
#ifdef NDEBUG
bool fatal = false;
#else
bool fatal = true;
#endif
// A handful of entries at most: a full list means a broken recipe, and then the log says so.
std::vector<std::string>& Reported() {
    static std::vector<std::string> reported;
    return reported;
}
} // namespace

void Wiring::Missing(std::string_view owner, std::string_view field) {
    std::string key(owner);
    key += ": ";
    key += field;
    auto& reported = Reported();
    bool known = false;
    for (const std::string& k : reported) known |= k == key;
    if (!known) {
        reported.push_back(key);
        Log::Error(key + " is not set: the scene recipe must set it");
    }
    if (fatal) std::abort();
}

void Wiring::SetFatal(bool value) {
    fatal = value;
}
bool Wiring::Fatal() {
    return fatal;
}
void Wiring::ForgetReports() {
    Reported().clear();
}

} // namespace platform
