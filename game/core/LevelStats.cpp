/*
 * Turns a mode, a level and the name of a value into a preference key, and does all its counting
 * on the store itself, with no copy held in memory. Tries and losses are single increments; a win
 * may touch three keys, so it is written as one group. Reading a level back gathers the same keys
 * into one struct, with 0 for whatever was not yet written.
 */
#include "game/core/LevelStats.hpp"

#include <algorithm>
#include <numeric>

#include "engine/prefs/Prefs.hpp"

namespace velmora {

namespace {

// "Level_Tries_1_3": the tries of level 3 of the save-the-princess mode.
std::string Key(std::string_view what, PlayerData::MODE_GAME mode, int level) {
    return "Level_" + std::string(what) + "_" + std::to_string(static_cast<int>(mode)) + "_" + std::to_string(level);
}

// Reason "lava" in level 5 of mode 2 gives "Level_Lost_lava_2_5".
std::string LossKey(std::string_view reason, PlayerData::MODE_GAME mode, int level) {
    return Key("Lost_" + std::string(reason), mode, level);
}

void AddOne(const std::string& key) {
    Prefs& prefs = Prefs::Instance();
    prefs.SetInt(key, prefs.GetInt(key, 0) + 1);
}

}  // namespace

int LevelStats::lossCount() const { return std::accumulate(losses.begin(), losses.end(), 0); }

namespace level_stats {

int StarsOfWin(bool allArrowsToPins, bool withinTimeBonus) { return 1 + (allArrowsToPins ? 1 : 0) + (withinTimeBonus ? 1 : 0); }

// The returned view points into kLossReasons, not into the argument, so it stays valid after the
// caller's string is gone.
std::string_view CountedReason(std::string_view reason) {
    const auto listed = std::find(kLossReasons.begin(), kLossReasons.end(), reason);
    return listed != kLossReasons.end() ? *listed : kLossReasons.back();
}

LevelStats Of(PlayerData::MODE_GAME mode, int level) {
    const Prefs& prefs = Prefs::Instance();
    LevelStats stats;
    stats.tries = prefs.GetInt(Key("Tries", mode, level), 0);
    stats.wins = prefs.GetInt(Key("Wins", mode, level), 0);
    for (std::size_t i = 0; i < kLossReasons.size(); ++i) stats.losses[i] = prefs.GetInt(LossKey(kLossReasons[i], mode, level), 0);
    stats.bestTime = prefs.GetFloat(Key("Best_Time", mode, level), 0);
    stats.stars = Stars(mode, level);
    return stats;
}

int Stars(PlayerData::MODE_GAME mode, int level) {
    // Clamped on reading too: a stored 7 counts as 3 stars.
    return std::clamp(Prefs::Instance().GetInt(Key("Stars", mode, level), 0), 0, 3);
}

void CountTry(PlayerData::MODE_GAME mode, int level) { AddOne(Key("Tries", mode, level)); }

void CountWin(PlayerData::MODE_GAME mode, int level, float seconds, int stars) {
    Prefs& prefs = Prefs::Instance();
    // One commit: a crash never keeps the win without its time and stars.
    prefs.WriteTogether([&] {
        AddOne(Key("Wins", mode, level));
        const std::string timeKey = Key("Best_Time", mode, level);
        const float best = prefs.GetFloat(timeKey, 0);
        // Zero means no win yet, so the first time is taken whatever it is. After that, with 12.5
        // stored, 14 changes nothing and 11 replaces it.
        if (best <= 0 || seconds < best) prefs.SetFloat(timeKey, seconds);
        if (stars > Stars(mode, level)) prefs.SetInt(Key("Stars", mode, level), std::clamp(stars, 0, 3));
    });
}

void CountLoss(PlayerData::MODE_GAME mode, int level, std::string_view reason) {
    AddOne(LossKey(CountedReason(reason), mode, level));
}

}  // namespace level_stats

}  // namespace velmora
