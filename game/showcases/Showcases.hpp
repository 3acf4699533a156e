#pragma once
// Test scenes that line up the game's pieces so they can be looked at: wired to
// `velmora --showcase NAME`.
#include <string>
#include <string_view>

#include "engine/core/SceneManager.hpp"

namespace velmora {

class Scene;

// Five heroes, one per weapon type, spawned as a level spawns its hero and held mid-aim with
// their guide lines showing.
void BuildHeroShowcase(Scene& scene);

// The builder of the showcase scene called `name`, or nothing.
SceneManager::Builder FindShowcase(std::string_view name);
// Every showcase name, for the error line of an unknown one.
std::string ShowcaseNames();

}  // namespace velmora
