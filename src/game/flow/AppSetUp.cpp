/*
 * Sets two application-wide switches and keeps no state of its own.
 */
#include "game/flow/AppSetUp.h"

#include "platform/app/Application.h"

namespace game {

void AppSetUp::Run() {
    platform::Application::SetPointerConfined(true);
    platform::Application::SetScreenNeverSleeps(true);
}

} // namespace game
