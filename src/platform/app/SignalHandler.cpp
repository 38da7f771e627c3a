#include "platform/app/SignalHandler.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {
std::atomic<bool> signalled{false};
extern "C" void OnQuitSignal(int) {
    signalled.store(true);
}
} // namespace

void SignalHandler::Install() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    // A write past the file size limit (ulimit -f) would otherwise kill the game on the spot; ignored,
    // the write fails with EFBIG and the store or log reports it like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool SignalHandler::QuitSignalled() {
    return signalled.load();
}

void SignalHandler::Reset() {
    signalled.store(false);
}

} // namespace platform
