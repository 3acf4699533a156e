#pragma once
// Small enums shared across the game's subsystems.
#include <cstdint>

namespace velmora {

// Which way a hero or a monster faces.
enum class Player_Side : int32_t { Left = 0, Right = 1 };

// The kind of weapon an outfit carries; decides how its volleys are shot.
enum class WEAPON_TYPE : int32_t { BOW = 0, GUN = 1, SNIPER = 2, LAUNCHER = 3, VIP = 4 };

}  // namespace velmora
