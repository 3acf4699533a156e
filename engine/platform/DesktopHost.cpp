// The desktop program: a plain loop on the main thread, paced to the target frame rate.
#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/platform/Host.hpp"

namespace velmora::host {

// Runs frames until the callback returns false, sleeping off each one's unused budget, then
// returns the status from finish; idle work instead runs to completion inside the call that adds
// it.
int RunFrameLoop(FrameLoop loop) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (bool first = true;; first = false) {
        const auto frameStart = clock::now();
        // Measured start to start, so the previous frame's sleep counts too.
        const double elapsed = first ? 0.0 : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (!loop.frame(elapsed)) break;
        // An empty targetFrameRate would throw if called, so it is tested first; 0 skips the
        // sleep.
        const int fps = loop.realTime && loop.targetFrameRate ? loop.targetFrameRate() : 0;
        if (fps > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = clock::now() - frameStart;
            // At 50 fps the budget is 20 ms: a 5 ms frame sleeps 15, a 25 ms one not at all.
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return loop.finish();
}

bool HasThreads() { return true; }

void AddIdleWork(std::function<bool()> slice) {
    while (slice()) {
    }
}

void PersistSaves() {}

}  // namespace velmora::host
