/*
 * Registers the menu and the three gameplay scenes, and turns a launch's mode and level into the
 * scene to open. FirstSceneOf looks scenes up in the running engine, so RegisterGameScenes has to
 * come first.
 */
#include "game/scenes/GameScenes.hpp"

#include <algorithm>

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/scenes/GetGoldScene.hpp"
#include "game/scenes/KillEnemyScene.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

void RegisterGameScenes(SceneManager& scenes) {
    scenes.Register(kMenuScene, kMenuSceneIndex, BuildMenuScene);
    scenes.Register(kSavePeopleScene, kSavePeopleSceneIndex, BuildSavePeopleScene);
    scenes.Register(kGetGoldScene, kGetGoldSceneIndex, BuildGetGoldScene);
    scenes.Register(kKillEnemyScene, kKillEnemySceneIndex, BuildKillEnemyScene);
}

// A plain launch opens the menu; a mode or a level opens that level at once (a level without a
// mode is one of save-the-princess).
std::optional<std::string> FirstSceneOf(const GameLaunch& launch) {
    if (launch.mode.empty() && launch.level <= 0) return std::string(kMenuScene);
    const std::string modeName = launch.mode.empty() ? "save_people" : launch.mode;
    const auto mode = LevelLoader::ModeFromName(modeName);
    if (!mode) {
        Log::Error("--mode: no mode called \"", modeName, "\" (save_people, get_gold or kill_enemy)");
        return std::nullopt;
    }
    if (!Engine::Instance().scenes().HasScene(LevelFlow::GameplaySceneOf(*mode))) {
        Log::Error("--mode ", modeName, ": this mode cannot be played yet; try save_people");
        return std::nullopt;
    }
    const int count = LevelCount(*mode);
    // A level of 0 or below means the mode's current one.
    int level = launch.level > 0 ? launch.level : LevelFlow::CurrentLevelOf(*mode);
    if (launch.level > count) {
        Log::Error("--level ", launch.level, ": ", modeName, " has ", count, " levels");
        return std::nullopt;
    }
    // A requested level has passed the check above, so this corrects a stored one: 31 in a mode of
    // 30 levels becomes 30. With no levels the upper bound is still 1, because std::clamp needs
    // low <= high.
    level = std::clamp(level, 1, std::max(count, 1));
    // The play state is written only after the checks, so a refused launch leaves it alone.
    PlayerData::mode = *mode;
    LevelFlow::SelectLevel(*mode, level);
    return std::string(LevelFlow::GameplaySceneOf(*mode));
}

}  // namespace velmora
