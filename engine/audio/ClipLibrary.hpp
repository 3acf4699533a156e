#pragma once
// The game's stock sounds, made in code the first time each is asked for (no sound files):
// UI ticks, bow and arrow hits, lava, water, jingles, creature sounds, the lava ambience
// and the menu theme. Clips are immutable and shared; main thread only.
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.hpp"

namespace velmora {

class ClipLibrary {
public:
    struct Recipe {
        std::string_view name;
        bool loops;  // made to repeat without a seam (ambience and music)
        AudioClipPtr (*build)();
    };

    // Every sound the library can make, in a fixed order.
    static std::span<const Recipe> Recipes();
    static bool Knows(std::string_view name);
    // One library for the whole process, so each clip is made once however many engines run.
    static ClipLibrary& Shared();

    // The clip of that name, made on the first request; null, with a logged error, for a name
    // the library does not know.
    AudioClipPtr Get(std::string_view name);
    // Makes every clip not made yet (at start-up, so no sound is made mid-game).
    void BuildAll();
    std::size_t builtCount() const { return clips_.size(); }

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace velmora
