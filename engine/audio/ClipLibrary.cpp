/*
 * Keeps one table of recipes and, for each, a named clip that is created empty and filled in place
 * later. Worker threads, BuildNext and Get all reach the samples through Make, whose claim flag
 * lets just one of them run a given recipe. Workers and BuildNext draw table positions from the
 * shared counter `next_`, while Get goes straight to the clip it was asked for.
 */
#include "engine/audio/ClipLibrary.hpp"

#include <algorithm>
#include <array>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/audio/SoundRecipes.hpp"
#include "engine/core/Log.hpp"

namespace velmora {
namespace {

// A higher nice value means a lower priority; on Linux it applies to the single thread whose id is
// passed.
constexpr int kWorkerNice = 10;

// The order the game needs them in: what the first taps and shots play, then the level's
// sounds, the ambience, and the long theme last (the menu can start it late).
constexpr std::array<ClipLibrary::Recipe, 20> kRecipes{{
    {"click", false, recipes::Click},
    {"bow_draw", false, recipes::BowDraw},
    {"arrow_wood", false, recipes::ArrowWood},
    {"arrow_lock", false, recipes::ArrowLock},
    {"lava_hiss", false, recipes::LavaHiss},
    {"splash", false, recipes::Splash},
    {"victory", false, recipes::Victory},
    {"defeat", false, recipes::Defeat},
    {"chest_open", false, recipes::ChestOpen},
    {"coin", false, recipes::Coin},
    {"diamond", false, recipes::Diamond},
    {"spawn", false, recipes::Spawn},
    {"cry", false, recipes::Cry},
    {"growl", false, recipes::Growl},
    {"hero_die", false, recipes::HeroDie},
    {"chest_fall", false, recipes::ChestFall},
    {"boom", false, recipes::Boom},
    {"rescue", false, recipes::Rescue},
    {"lava_loop", true, recipes::LavaLoop},
    {"menu_theme", true, recipes::MenuTheme},
}};

}  // namespace

std::span<const ClipLibrary::Recipe> ClipLibrary::Recipes() { return kRecipes; }

bool ClipLibrary::Knows(std::string_view name) {
    return std::any_of(kRecipes.begin(), kRecipes.end(), [&](const Recipe& recipe) { return recipe.name == name; });
}

ClipLibrary& ClipLibrary::Shared() {
    static ClipLibrary library;
    return library;
}

// Entry i belongs to recipe i, which Find and the builders rely on. Entries hold an atomic and
// cannot be moved, hence a fixed array.
ClipLibrary::ClipLibrary() : entries_(std::make_unique<Entry[]>(kRecipes.size())) {
    for (std::size_t i = 0; i < kRecipes.size(); ++i) {
        entries_[i].recipe = &kRecipes[i];
        entries_[i].clip = std::make_shared<AudioClip>(std::string(kRecipes[i].name));
    }
}

ClipLibrary::~ClipLibrary() {
    // Set before joining, or the join would last until the workers had gone through the rest of
    // the table.
    stopping_ = true;
    JoinWorkers();
}

ClipLibrary::Entry* ClipLibrary::Find(std::string_view name) {
    for (std::size_t i = 0; i < kRecipes.size(); ++i) {
        if (kRecipes[i].name == name) return &entries_[i];
    }
    return nullptr;
}

AudioClipPtr ClipLibrary::Get(std::string_view name) {
    Entry* entry = Find(name);
    if (!entry) {
        Log::Error("audio: no sound named '", name, "' in the clip library");
        return nullptr;
    }
    // `workers_` stays non-empty until JoinWorkers, even after the threads have run out of
    // recipes.
    if (workers_.empty() && !silent_) Make(*entry);
    return entry->clip;
}

void ClipLibrary::Make(Entry& entry) {
    // The exchange lets one caller through, as Fill may run only once per clip. Returning here
    // does not mean the clip is ready: the claimant may still be building it.
    if (entry.claimed.exchange(true)) return;
    entry.clip->Fill(*entry.recipe->build());
}

void ClipLibrary::Work() {
    // Below the main thread, so on a busy machine the frames go first and the sounds fill in.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
    for (std::size_t index = next_++; index < kRecipes.size() && !stopping_; index = next_++) Make(entries_[index]);
}

void ClipLibrary::StartBuilding(int workers) {
    if (!workers_.empty() || silent_) return;
    // hardware_concurrency may report 0 for unknown, which gives one worker.
    if (workers <= 0) workers = std::thread::hardware_concurrency() > 2 ? 2 : 1;
    // Starting over is harmless: clips already made are claimed, so Make passes them by.
    next_ = 0;
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

bool ClipLibrary::BuildNext() {
    if (silent_) return false;
    for (std::size_t index = next_++; index < kRecipes.size(); index = next_++) {
        if (entries_[index].claimed) continue;  // Get made it on the spot
        Make(entries_[index]);
        break;
    }
    // True means positions remain, not that their clips are unmade; after position 19 `next_` is
    // 20 and this is false.
    return next_ < kRecipes.size();
}

void ClipLibrary::BuildAll() {
    // Recipes share no state, so they can be made side by side.
    StartBuilding(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4));
    // Also waits for workers started earlier; when silent there are none, and the clips stay
    // unready.
    JoinWorkers();
}

void ClipLibrary::JoinWorkers() {
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

std::size_t ClipLibrary::builtCount() const {
    std::size_t ready = 0;
    for (std::size_t i = 0; i < kRecipes.size(); ++i) ready += entries_[i].clip->ready() ? 1 : 0;
    return ready;
}

}  // namespace velmora
