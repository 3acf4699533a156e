#pragma once
// Writes a level back as the text of a level file, in the layout the shipped files use: one
// line per piece, the fields in a fixed order, an optional field only when it differs from what
// the loader would assume. Reading the text back and writing it again gives the same bytes.
#include <span>
#include <string>

#include "game/level/LevelFile.hpp"

namespace velmora {

class LevelWriter {
public:
    LevelWriter() = delete;

    static std::string Write(const LevelFile& level, std::span<const PieceRow> table);
    // The name a mode has in the files: "save_people", "get_gold", "kill_enemy".
    static const char* ModeName(PlayerData::MODE_GAME mode);
};

}  // namespace velmora
