#include "engine/core/Log.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {
std::mutex logMutex;
std::ofstream logFile;
std::filesystem::path logPath;
std::uintmax_t logBytes = 0;
constexpr std::uintmax_t kRotateBytes = 1 << 20;
bool quiet = false;
std::string lastLine;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string Timestamp() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

// Every write is one line whatever it carries: a link, a name or a path from outside that holds
// a line break would otherwise forge a line of its own. Control characters are written out.
std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            line += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        } else {
            line += c;
        }
    }
    return line;
}

// The log is the player's own: made readable by its owner only, before anything is written.
void OpenOwnerOnly(const std::filesystem::path& file) {
    // The mode given to open applies only when the file is created; fchmod also tightens one that
    // already exists.
    if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR); fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
    logFile.open(file, std::ios::app);
    std::error_code error;
    // Appending continues an existing file, so the count starts at its present size.
    logBytes = std::filesystem::file_size(file, error);
    if (error) logBytes = 0;
}

// Past the cap the log moves to "<name>.1" (replacing the one before) and starts again, so it
// never grows for ever and the last run's end is still there to read.
void RotateIfFull() {
    // Checked after a line is written, so the file can pass 1,048,576 bytes by part of its last
    // line.
    if (logBytes < kRotateBytes || logPath.empty()) return;
    logFile.close();
    std::filesystem::path old = logPath;
    old += ".1";
    std::error_code ignored;
    // If the rename fails, the same file is reopened for appending and the next line tries again.
    std::filesystem::rename(logPath, old, ignored);
    OpenOwnerOnly(logPath);
}

}  // namespace

void Log::OpenFile(const std::filesystem::path& file) {
    std::lock_guard lock(logMutex);
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    logFile.close();
    logPath = file;
    OpenOwnerOnly(file);
    // A file already full from an earlier run is moved away before the first new line.
    RotateIfFull();
}

void Log::CloseFile() {
    std::lock_guard lock(logMutex);
    logFile.close();
    logPath.clear();
}

void Log::SetQuiet(bool value) {
    std::lock_guard lock(logMutex);
    quiet = value;
}

void Log::Write(LogLevel level, std::string_view text) {
    const std::string line = OneLine(text);
    std::lock_guard lock(logMutex);
    lastLine = line;
    if (!quiet) std::cerr << "velmora: " << (level == LogLevel::Info ? "" : LevelName(level)) << (level == LogLevel::Info ? "" : ": ") << line << '\n';
    if (logFile.is_open()) {
        const std::string stamp = Timestamp();
        const char* levelName = LevelName(level);
        logFile << stamp << ' ' << levelName << ' ' << line << '\n';
        logFile.flush();
        logBytes += stamp.size() + std::char_traits<char>::length(levelName) + line.size() + 3;
        RotateIfFull();
    }
}

std::string Log::LastLine() {
    std::lock_guard lock(logMutex);
    return lastLine;
}

}  // namespace velmora
