// Engine log: load errors, device fallbacks and other reports of the engine layer go to stderr and,
// once a data folder is known, to a log file inside it. The game layer never logs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    // Opens (appending) the log file; messages written before this call stay on stderr only.
    static void SetFile(const std::filesystem::path& file);
    static void CloseFile();
    // Quiet mode keeps stderr clean (tests); the file and the capture still receive messages.
    static void SetQuiet(bool quiet);
    // Tests read back what was reported.
    static void StartCapture();
    static std::string StopCapture();
};

} // namespace platform
