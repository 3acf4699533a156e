#pragma once
// What differs between the desktop program and the page in a browser, in one place: how the
// frames are driven, whether the program has threads of its own, when the saves reach lasting
// storage, and how a link leaves the game. The rest of the engine and the game are the same code
// on both; the build picks DesktopHost.cpp or BrowserHost.cpp. Only the engine's core is below.
#include <functional>
#include <memory>
#include <string>

namespace velmora::host {

// How a run's frames are driven.
struct FrameLoop {
    // One frame, given the real seconds since the last one (0 on the first); false ends the run.
    std::function<bool(double seconds)> frame;
    // After the last frame: tidies up and gives the run's exit status.
    std::function<int()> finish;
    // Real-time runs follow the display (the window, the page's animation frames); the others
    // (headless runs, replays) run their frames as fast as they can.
    bool realTime = true;
    // Frames per second a real-time desktop run paces itself to (0: as fast as presenting allows),
    // asked before each frame's wait.
    std::function<int()> targetFrameRate;
    // What the frames use: the loop holds it until finish() has run. It must not live on the
    // caller's stack, which the page's loop outlives.
    std::shared_ptr<void> keepAlive;
};

// The desktop runs the loop here and returns finish()'s status. The page hands the loop to the
// browser's animation frames and never returns; the status is handed to the page.
int RunFrameLoop(FrameLoop loop);

// Ends the program with `status` once what it printed is out, without waiting on threads of its
// own (the desktop); the page reports the status (to its script and the browser test) and stops.
[[noreturn]] void EndProcess(int status);

// Whether the program may start threads of its own. The page runs on one thread, so it needs no
// cross-origin-isolation headers and plays from any static host.
bool HasThreads();

// Called after every frame, on the frame's thread, for as long as the program runs (the services'
// jobs where they have no thread of their own).
void EveryFrame(std::function<void()> work);

// Work for the frame's thread when there are no other threads: `slice` does a little and returns
// true while more is left. The page runs slices after each frame, as long as the frame's budget
// lasts; the desktop runs them at once.
void AddIdleWork(std::function<bool()> slice);

// Puts every committed save in lasting storage now. The desktop's files already are; the page
// copies its store to IndexedDB.
void PersistSaves();

// Hands a checked https link, or a folder of the game's own, to the system: the desktop's opener
// (xdg-open, started directly with the target as its one argument, no shell), or a new tab of the
// browser (a folder cannot be shown there). False, with a log line, when it could not.
bool OpenExternally(const std::string& target);

}  // namespace velmora::host
