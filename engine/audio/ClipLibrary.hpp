#pragma once
// The game's stock sounds, made in code (no sound files): UI ticks, bow and arrow hits, lava,
// water, jingles, creature sounds, the lava ambience and the menu theme. Clips are immutable
// once made and shared.
//
// At start-up the program asks the library to make them on worker threads (StartBuilding),
// in the order the game needs them: the click and the shot first, the menu theme last. Until
// then Get hands out a clip that is not ready yet (silent, length 0), which fills in when its
// samples are made; nobody waits for it. Without workers, Get makes the clip on the spot,
// unless the run plays no sound (SetSilent: a headless run opens no device), when nothing is
// made at all and every clip stays silent.
// Get and StartBuilding are for the main thread; the workers only fill clips. A program may
// end while they still work (the library's own destructor, the last, stops them), so recipes
// keep no static state that has a destructor.
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace velmora {

class ClipLibrary {
public:
    struct Recipe {
        std::string_view name;
        bool loops;  // made to repeat without a seam (ambience and music)
        AudioClipPtr (*build)();
    };

    // Every sound the library can make, in the order the workers make them.
    static std::span<const Recipe> Recipes();
    static bool Knows(std::string_view name);
    // One library for the whole process, so each clip is made once however many engines run.
    static ClipLibrary& Shared();

    ClipLibrary();
    // Stops the workers after the clip each is making.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // The clip of that name, ready or on its way; null, with a logged error, for a name the
    // library does not know. Never waits on a worker.
    AudioClipPtr Get(std::string_view name);
    // Starts the workers on every clip not made yet and returns at once; a second call does
    // nothing while they run. 0 workers: two, or one where the machine has two cores or fewer.
    void StartBuilding(int workers = 0);
    // Where there are no worker threads (the browser page): makes the next clip not made yet on
    // the caller's thread, in StartBuilding's order; false once none is left.
    bool BuildNext();
    // Makes every clip not made yet and returns when all are ready (tools, benchmarks, tests).
    void BuildAll();
    // For a run nobody hears: Get makes nothing and StartBuilding starts no worker, so no
    // sound is synthesised (nor by BuildNext); the clips handed out stay silent (length 0)
    // until it is lifted.
    void SetSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }
    // Clips whose samples are ready.
    std::size_t builtCount() const;

private:
    struct Entry {
        const Recipe* recipe;
        std::shared_ptr<AudioClip> clip;
        std::atomic<bool> claimed{false};  // someone is making it, or has
    };

    Entry* Find(std::string_view name);
    // Makes the clip unless another thread has claimed it first.
    static void Make(Entry& entry);
    void Work();
    void JoinWorkers();

    std::unique_ptr<Entry[]> entries_;
    std::atomic<std::size_t> next_{0};  // the next recipe a worker takes
    std::atomic<bool> stopping_{false};
    bool silent_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace velmora
