#pragma once
// The one table of the pieces a level file can name: terrain ("wall", "ledge",
// "wall_bounce", "hole"), pins ("nail", "nail_rotate") and markers ("hero", "goal", "lava",
// "water", "bomb", "monster"), each with the fields it reads and the builder of its object.
// Adding a piece is adding a row.
#include <span>

#include "game/level/LevelFile.hpp"

namespace velmora {

std::span<const PieceRow> LevelPieceTable();

// Physics layers and tags of the level's pieces.
namespace LevelLayers {
inline constexpr int kMap = 8;    // terrain and pins: what the path graph and the ground rays see
inline constexpr int kWall = 9;   // moving walls: they stop arrows but are not ground
}  // namespace LevelLayers

}  // namespace velmora
