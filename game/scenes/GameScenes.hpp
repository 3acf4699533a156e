#pragma once
// The scene registry: every scene of the game, registered with the engine by name and build
// index, and the choice of the scene a launch opens first. It knows nothing of replays or test
// scenes: the program decides what kind of run it is.
#include <optional>
#include <string>

#include "engine/core/SceneManager.hpp"

namespace velmora {

struct GameLaunch {
    std::string mode;  // save_people | get_gold | kill_enemy; empty: the menu
    int level = 0;     // 0: the persisted current level
};

// Registers every scene of the game.
void RegisterGameScenes(SceneManager& scenes);

// The scene a launch opens, with its level selected in the play state; nothing after a clear
// error line (an unknown mode, a level the mode does not have).
std::optional<std::string> FirstSceneOf(const GameLaunch& launch);

}  // namespace velmora
