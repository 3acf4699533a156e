#pragma once
// Reads a level file and checks it against the piece table: the version, the mode's
// settings, every entry's piece name and fields, the markers the mode needs, the blocking
// pins and the path graph. A bad file gives one line naming the file and the field, e.g.
//   data/levels/save_people/03.json: pins[2].target: expected [x, y]
// and no level.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/level/LevelFile.hpp"

namespace velmora {

struct LevelLoadResult {
    std::optional<LevelFile> level;
    std::string error;  // one line; empty when the level was read

    explicit operator bool() const { return level.has_value(); }
};

class LevelLoader {
public:
    LevelLoader() = delete;

    static LevelLoadResult LoadFile(const std::filesystem::path& file, std::span<const PieceRow> table);
    // The same from text; `displayName` stands for the file in messages.
    static LevelLoadResult Parse(std::string_view text, const std::string& displayName, std::span<const PieceRow> table);

    // The names the files use for the modes: "save_people", "get_gold", "kill_enemy".
    static std::optional<PlayerData::MODE_GAME> ModeFromName(std::string_view name);
};

}  // namespace velmora
