/*
 * Sends each message to up to three places: stderr, the log file and an in-memory capture. They
 * share one state behind one mutex, held for the whole of Write, so messages from different
 * threads don't mix.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace platform {

namespace {
// The preference store's writer thread logs too.
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool quiet = false;
    bool capturing = false;
    std::string capture;
};

LogState& State() {
    // Built on first use, so logging also works from another file's static initialiser.
    static LogState state;
    return state;
}

const char* Prefix(Log::Level level) {
    switch (level) {
    case Log::Level::Info: return "info";
    case Log::Level::Warning: return "warning";
    case Log::Level::Error: return "error";
    }
    return "log";
}
} // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) {
        std::cerr << "tether-rally: " << Prefix(level) << ": " << message << '\n';
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << ": " << message << '\n';
        // Flushed per message, so lines already written are not lost in the stream's buffer if the
        // process dies.
        s.file.flush();
    }
    if (s.capturing) {
        // The capture holds the bare message, without the level prefix.
        s.capture.append(message);
        s.capture.push_back('\n');
    }
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the old file is closed first.
    if (s.file.is_open()) s.file.close();
    s.file.open(file, std::ios::app);
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

void Log::StartCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    State().capture.clear();
}

std::string Log::StopCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
    return std::move(State().capture);
}

} // namespace platform
