#include "platform/app/SignalHandler.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {
std::atomic<bool> signalled{false};
extern "C" void OnQuitSignal(int) { signalled.store(true); }
} // namespace

void SignalHandler::Install() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool SignalHandler::QuitSignalled() { return signalled.load(); }

void SignalHandler::Reset() { signalled.store(false); }

} // namespace platform
