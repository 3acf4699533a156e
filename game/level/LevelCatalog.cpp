/*
 * Counts a mode's levels by scanning its folder for two-digit layout names and measuring the
 * unbroken run that starts at 1. LevelCount turns the mode into a folder, looks the pair up in a
 * static map and scans the disk only when the pair is new. The map outlives every call, so files
 * added later go unnoticed until ForgetLevelCounts empties it.
 */
#include "game/level/LevelCatalog.hpp"

#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Layouts are named by two-digit level numbers: "07.json" is level 7 ("07.solution.json" is not
// a layout).
int LevelNumberOf(const fs::path& file) {
    const std::string name = file.filename().string();
    // Seven characters are two digits plus ".json", so the range is 1 to 99. "00.json" yields 0,
    // the same answer as a name that is no layout.
    if (name.size() != 7 || name.substr(2) != ".json") return 0;
    if (name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9') return 0;
    return (name[0] - '0') * 10 + (name[1] - '0');
}

int CountLevels(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        Log::Warning("no level layouts: ", folder.string(), " is not a folder");
        return 0;
    }
    std::set<int> present;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (const int number = LevelNumberOf(entry.path()); number > 0 && entry.is_regular_file(error)) {
            present.insert(number);
        }
    }
    // Directory order is unspecified, hence the sorted set. With 1, 2 and 4 present the count
    // stops at 2, the largest number 4 exceeds it, and "03.json" is reported.
    int count = 0;
    while (present.contains(count + 1)) ++count;
    if (!present.empty() && *present.rbegin() > count) {
        const int gap = count + 1;
        const std::string missing = std::string(gap < 10 ? "0" : "") + std::to_string(gap) + ".json";
        Log::Warning((folder / missing).string(), " is missing: the levels after ", count,
                     " cannot be reached and are left out");
    }
    return count;
}

// Counted per mode and per data folder, so pointing the game at another data folder counts anew.
std::map<std::pair<PlayerData::MODE_GAME, fs::path>, int>& Cache() {
    static std::map<std::pair<PlayerData::MODE_GAME, fs::path>, int> counts;
    return counts;
}

}  // namespace

std::string_view LevelFolderName(PlayerData::MODE_GAME mode) {
    switch (mode) {
        case PlayerData::MODE_GAME::SAVE_PEOPLE: return "save_people";
        case PlayerData::MODE_GAME::GET_GOLD: return "get_gold";
        case PlayerData::MODE_GAME::KILL_ENEMY: return "kill_enemy";
        default: return {};
    }
}

int LevelCount(PlayerData::MODE_GAME mode) {
    const std::string_view folderName = LevelFolderName(mode);
    if (folderName.empty()) return 0;
    const fs::path folder = Paths::GameDataDir() / "levels" / folderName;
    auto key = std::make_pair(mode, folder);
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    const int count = CountLevels(folder);
    // A count of 0 is stored too, so a missing folder is warned about once, not on each call.
    cache.emplace(std::move(key), count);
    return count;
}

void ForgetLevelCounts() { Cache().clear(); }

}  // namespace velmora
