/*
 * Keeps process-wide settings in one shared state object and gives static access to them; the
 * setters only store values, and nothing here acts on a window or renderer. Quit passes the
 * request to the current engine, and GetTextResource reads from the folder held in the same state.
 * No lock guards that state, so calls belong on one thread.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "BuildInfo.h"
#include "platform/app/Engine.h"

namespace platform {

namespace {
struct AppState {
    std::filesystem::path resourceDir = TR_RESOURCE_DIR;
    int quality = Application::kQualityLevelCount - 1;
    bool screenNeverSleeps = false;
    bool pointerConfined = false;
    int gcCount = 0;
};
// Built on the first call, so code running during static initialisation can use it whatever the
// link order.
AppState& State() {
    static AppState state;
    return state;
}
} // namespace

void Application::Quit() {
    // With no engine alive the request is dropped, not kept for a later one.
    if (Engine* e = Engine::Current()) e->RequestQuit();
}

std::string Application::Version() {
    return TR_VERSION_STRING;
}

std::optional<std::string> Application::GetTextResource(std::string_view name) {
    // Resource names are plain words; anything that could leave the folder is refused.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return std::nullopt;
    // Binary mode returns the bytes as stored, line ends included.
    std::ifstream in(State().resourceDir / (std::string(name) + ".txt"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

void Application::SetResourceDir(const std::filesystem::path& dir) {
    State().resourceDir = dir;
}
const std::filesystem::path& Application::ResourceDir() {
    return State().resourceDir;
}

const std::array<std::string_view, Application::kQualityLevelCount>& Application::QualityNames() {
    static const std::array<std::string_view, kQualityLevelCount> names{
        "Very Low", "Low", "Medium", "Good", "High", "Very High", "Ultra"};
    return names;
}

int Application::GetQualityLevel() {
    return State().quality;
}
void Application::SetQualityLevel(int level) {
    // 9 becomes 6 and -2 becomes 0, so the stored level can index QualityNames.
    State().quality = std::clamp(level, 0, kQualityLevelCount - 1);
}

void Application::SetScreenNeverSleeps(bool never) {
    State().screenNeverSleeps = never;
}
bool Application::ScreenNeverSleeps() {
    return State().screenNeverSleeps;
}
void Application::SetPointerConfined(bool confined) {
    State().pointerConfined = confined;
}
bool Application::PointerConfined() {
    return State().pointerConfined;
}

void Application::CollectGarbage() {
    ++State().gcCount;
}
int Application::GarbageCollectionCount() {
    return State().gcCount;
}

void Application::ResetForTests() {
    // A copy, since a reference would show the default folder once the state is replaced.
    std::filesystem::path dir = State().resourceDir;
    State() = AppState{};
    State().resourceDir = dir;
}

} // namespace platform
