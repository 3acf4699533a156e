// The page in a browser: one thread, driven by the browser's animation frames. Work that threads
// do on the desktop (making the sounds, the services' jobs) runs here in slices after each frame;
// the saves live in the page's file system and are copied to IndexedDB (the page's script,
// engine/platform/web/velmora-pre.js, keeps that copy and says when it is done).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/host/Host.hpp"

namespace velmora::host {
namespace {

// A frame of the page should leave the browser time to composite it: frames and slices stop
// taking work once this much of the 60 Hz budget is spent.
constexpr double kFrameBudgetMs = 12.0;

struct PageLoop {
    FrameLoop loop;
    double lastFrameStart = 0;
    bool firstFrame = true;
};

std::optional<PageLoop> page;
std::deque<std::function<bool()>> idleWork;
std::vector<std::function<void()>> everyFrame;

void RunIdleWork(double frameStart) {
    for (const auto& work : everyFrame) work();
    // At least one slice each frame, so the sounds get made on a slow phone too.
    for (bool first = true; !idleWork.empty() && (first || emscripten_get_now() - frameStart < kFrameBudgetMs); first = false) {
        if (!idleWork.front()()) idleWork.pop_front();
    }
}

void Finish() {
    emscripten_cancel_main_loop();
    const int status = page->loop.finish();
    EM_ASM({ Module.velmoraFinished($0); }, status);
}

void Tick() {
    const double start = emscripten_get_now();
    const double elapsed = page->firstFrame ? 0.0 : (start - page->lastFrameStart) / 1000.0;
    page->lastFrameStart = start;
    bool more = page->loop.frame(elapsed);
    // Runs that are not real time (replays) take as many frames as fit in the frame's budget.
    while (more && !page->loop.realTime && emscripten_get_now() - start < kFrameBudgetMs) more = page->loop.frame(0.0);
    const double frameMs = emscripten_get_now() - start;
    EM_ASM({ Module.velmoraFrameDone($0, $1); }, frameMs, page->firstFrame ? 1 : 0);
    page->firstFrame = false;
    if (!more) {
        Finish();
        return;
    }
    RunIdleWork(start);
}

}  // namespace

int RunFrameLoop(FrameLoop loop) {
    page.emplace(PageLoop{std::move(loop)});
    // The stack of the caller stays as it is (the browser calls Tick from now on), so what the
    // caller set up lives on for the whole page.
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;  // not reached
}

void EndProcess(int status) {
    std::cout.flush();
    std::fflush(nullptr);
    EM_ASM({ Module.velmoraFinished($0); }, status);
    emscripten_force_exit(status);
    std::abort();  // not reached
}

bool HasThreads() { return false; }

void EveryFrame(std::function<void()> work) { everyFrame.push_back(std::move(work)); }

void AddIdleWork(std::function<bool()> slice) { idleWork.push_back(std::move(slice)); }

void PersistSaves() {
    EM_ASM({ Module.velmoraPersist(); });
}

bool OpenExternally(const std::string& target) {
    if (target.rfind("https://", 0) != 0) {
        Log::Warning("the page cannot show ", target, " (only web links open from a browser)");
        return false;
    }
    // A new tab, cut off from this page (no opener), so the link's site cannot reach the game.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, target.c_str());
    return true;
}

}  // namespace velmora::host
