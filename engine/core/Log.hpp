#pragma once
// Log lines go to stderr and to the log file in the data folder.
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace velmora {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    // Opens (appends to) the log file, readable by its owner only; until then lines go to stderr
    // only. At 1 MB the file moves to "<file>.1" (replacing the older one) and starts afresh.
    static void OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    static void SetQuiet(bool quiet);  // stderr muted (the file still gets every line)
    // One line, whatever `line` holds: line breaks and control characters are written out ("\\n").
    static void Write(LogLevel level, std::string_view line);

    template <typename... Parts> static void Info(const Parts&... parts) { Write(LogLevel::Info, Join(parts...)); }
    template <typename... Parts> static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Join(parts...)); }
    template <typename... Parts> static void Error(const Parts&... parts) { Write(LogLevel::Error, Join(parts...)); }

    // The last line written, for tests that check what was reported.
    static std::string LastLine();

private:
    template <typename... Parts> static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace velmora
