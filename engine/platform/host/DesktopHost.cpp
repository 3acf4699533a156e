// The desktop program: a plain loop on the main thread, paced to the target frame rate.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/host/Host.hpp"

extern char** environ;

namespace velmora::host {
namespace {
std::vector<std::function<void()>> everyFrame;
}  // namespace

// A real-time run never spins: each frame starts on a deadline one frame after the last one's,
// and the loop sleeps until it. Presenting may wait for the display already (vsync); where it
// does not (no vsync, a hidden window that draws nothing), the deadlines alone hold the rate.
// A frame that ran late moves the deadlines on rather than racing to catch up.
int RunFrameLoop(FrameLoop loop) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto deadline = last;
    for (bool first = true;; first = false) {
        const auto frameStart = clock::now();
        const double elapsed = first ? 0.0 : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (!loop.frame(elapsed)) break;
        for (const auto& work : everyFrame) work();
        const int fps = loop.realTime && loop.targetFrameRate ? loop.targetFrameRate() : 0;
        if (fps > 0) {
            const auto budget = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            deadline = std::max(deadline + budget, clock::now());
            std::this_thread::sleep_until(deadline);
        }
    }
    return loop.finish();
}

void EndProcess(int status) {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

bool HasThreads() { return true; }

void EveryFrame(std::function<void()> work) { everyFrame.push_back(std::move(work)); }

void AddIdleWork(std::function<bool()> slice) {
    while (slice()) {
    }
}

void PersistSaves() {}

// Some openers stay until the browser closes, so the child is waited for (and reaped) on a thread
// of its own, never on the game's.
bool OpenExternally(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
        Log::Error("cannot start xdg-open to open ", target, " (error ", error, ")");
        return false;
    }
    std::thread([pid, target] {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Warning("xdg-open could not open ", target);
    }).detach();
    return true;
}

}  // namespace velmora::host
