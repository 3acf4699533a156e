#pragma once
// What differs between the desktop program and the page in a browser, in one place: how the
// frames are driven, whether the program has threads of its own, when the saves reach lasting
// storage, and what the page was asked to open. The rest of the engine and the game are the
// same code on both; the build picks DesktopHost.cpp or BrowserHost.cpp.
#include <functional>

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
    // Frames per second a real-time desktop run paces itself to (0: as fast as presenting allows).
    std::function<int()> targetFrameRate;
};

// The desktop runs the loop here and returns finish()'s status. The page hands the loop to the
// browser's animation frames and never returns; the status is handed to the page.
int RunFrameLoop(FrameLoop loop);

// Whether the program may start threads of its own. The page runs on one thread, so it needs no
// cross-origin-isolation headers and plays from any static host.
bool HasThreads();

// Work for the frame's thread when there are no other threads: `slice` does a little and returns
// true while more is left. The page runs slices after each frame, as long as the frame's budget
// lasts; the desktop runs them at once.
void AddIdleWork(std::function<bool()> slice);

// Puts every committed save in lasting storage now. The desktop's files already are; the page
// copies its store to IndexedDB.
void PersistSaves();

}  // namespace velmora::host
