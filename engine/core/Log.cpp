#include "engine/core/Log.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace velmora {
namespace {
std::mutex logMutex;
std::ofstream logFile;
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
}  // namespace

void Log::OpenFile(const std::filesystem::path& file) {
    std::lock_guard lock(logMutex);
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    logFile.close();
    logFile.open(file, std::ios::app);
}

void Log::CloseFile() {
    std::lock_guard lock(logMutex);
    logFile.close();
}

void Log::SetQuiet(bool value) {
    std::lock_guard lock(logMutex);
    quiet = value;
}

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(logMutex);
    lastLine = line;
    if (!quiet) std::cerr << "velmora: " << (level == LogLevel::Info ? "" : LevelName(level)) << (level == LogLevel::Info ? "" : ": ") << line << '\n';
    if (logFile.is_open()) {
        logFile << Timestamp() << ' ' << LevelName(level) << ' ' << line << '\n';
        logFile.flush();
    }
}

std::string Log::LastLine() {
    std::lock_guard lock(logMutex);
    return lastLine;
}

}  // namespace velmora
