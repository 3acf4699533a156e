#pragma once
// What the profile keeps of each level on this device, and nowhere else: its best stars, and the
// funnel of how it goes for the player (tries, wins, losses by their reason, the best winning
// time). Every value has a key of its own, by mode and level, so a level added later starts at
// nothing and an older profile reads as "never played". Main thread only.
#include <array>
#include <string>
#include <string_view>

#include "game/core/PlayerData.hpp"

namespace velmora {

// Why a level was lost, as the mode controllers name it. A reason not in this list is counted as
// "other", so a new ending never goes uncounted.
inline constexpr std::array<std::string_view, 7> kLossReasons{"lava",        "bomb",   "monster", "princess",
                                                              "chest_burnt", "arrows", "other"};

struct LevelStats {
    int tries = 0;  // every start, a retry included
    int wins = 0;
    std::array<int, kLossReasons.size()> losses{};  // by kLossReasons
    float bestTime = 0;                              // seconds of the fastest win; 0 before the first
    int stars = 0;                                   // the best win's stars, 0 to 3

    int lossCount() const;
};

namespace level_stats {

// The stars of a win: one for the win, one when every arrow struck a pin, one for the time bonus.
int StarsOfWin(bool allArrowsToPins, bool withinTimeBonus);

LevelStats Of(PlayerData::MODE_GAME mode, int level);
int Stars(PlayerData::MODE_GAME mode, int level);

void CountTry(PlayerData::MODE_GAME mode, int level);
// A win: counted, its time kept when it is the best, its stars kept when they are more.
void CountWin(PlayerData::MODE_GAME mode, int level, float seconds, int stars);
void CountLoss(PlayerData::MODE_GAME mode, int level, std::string_view reason);

// The reason as it is counted: itself when listed, else "other".
std::string_view CountedReason(std::string_view reason);

}  // namespace level_stats

}  // namespace velmora
