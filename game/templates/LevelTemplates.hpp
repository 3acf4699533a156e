#pragma once
// The layout templates of the levels, one per level file, built through the piece table: the
// hero's marker first, the goal's second, the other markers, the terrain, the pins, the path
// graph over the level's rectangle and the mode's descriptor on the root, its lists filled.
// Each file is read once per process; a bad one is reported in one line and gives no template.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelFile.hpp"

namespace velmora {

struct LevelTheme;

class LevelTemplates {
public:
    LevelTemplates() = delete;

    // The template of a level that has been read; its descriptor can be read at once.
    static std::shared_ptr<const Prefab> Make(const LevelFile& level);
    // Reads the file (once; later calls give the same template). Null after a logged line
    // naming the file and the field when the file is bad.
    static std::shared_ptr<const Prefab> Load(const std::filesystem::path& file);
    // The setting the level of that file is drawn in: its "theme", else its page's for a level
    // of the campaign, else the first (a bad file gets the first too).
    static const LevelTheme& ThemeOf(const std::filesystem::path& file);
    // The mode's levels from data/levels/<mode>/: element n - 1 is level n, null where that
    // level's file is bad.
    static std::vector<std::shared_ptr<const Prefab>> LoadMode(PlayerData::MODE_GAME mode);
    // The file of level `number` of a mode.
    static std::filesystem::path FileOf(PlayerData::MODE_GAME mode, int number);
    // The file level `number` of a mode is played from: FileOf, or the file that overrides the
    // mode.
    static std::filesystem::path PlayedFileOf(PlayerData::MODE_GAME mode, int number);

    // The title a level shows while it is played: "LEVEL 3" for a mode's own level; a file
    // that overrides the mode shows its `name` (its file name when it has none).
    static std::string TitleOf(PlayerData::MODE_GAME mode, int number);

    // Plays only this file as the mode's level 1 (a replay of a level file, a test), until
    // cleared with an empty path.
    static void OverrideMode(PlayerData::MODE_GAME mode, std::filesystem::path file);
    // Reads the files again on the next call.
    static void ForgetLoaded();
};

}  // namespace velmora
