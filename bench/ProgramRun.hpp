#pragma once
// One run of a program as the benchmarks time it: its output thrown away, $XDG_DATA_HOME and
// $XDG_CACHE_HOME in a folder of its own (so no run meets another's profile or caches), and
// what it cost — wall seconds, CPU seconds of the process, peak RSS — with whether it exited 0.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::bench {

struct ProgramRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

inline ProgramRun RunProgram(const char* program, const std::vector<std::string>& arguments) {
    char folder[] = "/tmp/velmora-bench-run-XXXXXX";
    if (!::mkdtemp(folder)) return {};
    const std::string data = std::string("XDG_DATA_HOME=") + folder + "/data";
    const std::string cache = std::string("XDG_CACHE_HOME=") + folder + "/cache";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (!entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("XDG_CACHE_HOME=")) env.push_back(*e);
    }
    env.push_back(const_cast<char*>(data.c_str()));
    env.push_back(const_cast<char*>(cache.c_str()));
    env.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    ProgramRun measured;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, &quiet, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) == child) {
            measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            measured.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            measured.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
            measured.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return measured;
}

}  // namespace velmora::bench
