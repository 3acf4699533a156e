#pragma once
// How many levels each play mode has: the layouts data/levels/<mode>/01.json, 02.json, ...
// that are present, counted once per data folder.
#include <filesystem>
#include <string_view>

#include "game/core/PlayerData.hpp"

namespace velmora {

// Every mode's campaign is five pages of eight levels.
inline constexpr int kCampaignLevels = 40;

// The folder name of a mode under data/levels/ ("save_people", "get_gold", "kill_enemy"); empty
// for a mode that has no levels.
std::string_view LevelFolderName(PlayerData::MODE_GAME mode);

// The number of levels of `mode`: level N exists when NN.json does, for N = 1, 2, ... up to the
// first one missing (a gap is logged once). 0 for a mode without levels or a missing folder.
int LevelCount(PlayerData::MODE_GAME mode);

// Counts again on the next call (after level files were added or removed).
void ForgetLevelCounts();

}  // namespace velmora
