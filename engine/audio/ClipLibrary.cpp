#include "engine/audio/ClipLibrary.hpp"

#include <algorithm>
#include <array>
#include <future>
#include <utility>
#include <vector>

#include "engine/audio/SoundRecipes.hpp"
#include "engine/core/Log.hpp"

namespace velmora {
namespace {

constexpr std::array<ClipLibrary::Recipe, 19> kRecipes{{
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
    {"rescue", false, recipes::Rescue},
    {"lava_loop", true, recipes::LavaLoop},
    {"menu_theme", true, recipes::MenuTheme},
}};

const ClipLibrary::Recipe* Find(std::string_view name) {
    const auto found = std::find_if(kRecipes.begin(), kRecipes.end(), [&](const auto& recipe) { return recipe.name == name; });
    return found == kRecipes.end() ? nullptr : &*found;
}

}  // namespace

std::span<const ClipLibrary::Recipe> ClipLibrary::Recipes() { return kRecipes; }

bool ClipLibrary::Knows(std::string_view name) { return Find(name) != nullptr; }

ClipLibrary& ClipLibrary::Shared() {
    static ClipLibrary library;
    return library;
}

AudioClipPtr ClipLibrary::Get(std::string_view name) {
    if (const auto made = clips_.find(name); made != clips_.end()) return made->second;
    const Recipe* recipe = Find(name);
    if (!recipe) {
        Log::Error("audio: no sound named '", name, "' in the clip library");
        return nullptr;
    }
    AudioClipPtr clip = recipe->build();
    clips_.emplace(std::string(name), clip);
    return clip;
}

void ClipLibrary::BuildAll() {
    // The long loops take most of the time: they are made on threads of their own while this
    // one makes the short sounds. Recipes share no state, so this is safe.
    std::vector<std::pair<std::string_view, std::future<AudioClipPtr>>> loops;
    for (const Recipe& recipe : kRecipes) {
        if (recipe.loops && !clips_.contains(recipe.name)) loops.emplace_back(recipe.name, std::async(std::launch::async, recipe.build));
    }
    for (const Recipe& recipe : kRecipes) {
        if (!recipe.loops) Get(recipe.name);
    }
    for (auto& [name, clip] : loops) clips_.emplace(std::string(name), clip.get());
}

}  // namespace velmora
