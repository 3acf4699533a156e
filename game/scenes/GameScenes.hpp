#pragma once
// The game's scenes, registered with the engine by name and build index, and the choice
// of the scene the program opens first.
#include <optional>
#include <string>

#include "engine/core/SceneManager.hpp"

namespace velmora {

struct GameLaunch {
    std::string mode;        // save_people | get_gold | kill_enemy; empty: the menu
    int level = 0;           // 0: the persisted current level
    std::string showcase;    // a test scene instead of the game
    std::string replayFile;  // recorded inputs to play
};

// Registers every scene; returns the first scene to load, or nothing after a clear error
// line (an unknown showcase, a broken replay file).
std::optional<std::string> RegisterGameScenes(SceneManager& scenes, const GameLaunch& launch);

// The process exit code once the frame loop is over (a replay that did not end as
// expected exits 1; everything else 0).
int ExitCodeOfRun();

}  // namespace velmora
