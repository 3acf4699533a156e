#pragma once
// The checks a level file gets before anyone plays it (`velmora --check-level`, and CTest over
// every shipped level): it loads (a bad field is an error naming it), its warnings are
// collected, and where the hero walks (save_people to the princess, get_gold to where the
// chest comes to rest below its marker) a path must lead there once every blocking pin has
// slid away. A get_gold level without blocking pins (the chest falls onto the hero) and the
// kill_enemy levels, where the hero never walks, get the other checks.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct LevelLoadResult;

struct LevelCheckReport {
    std::filesystem::path file;
    std::string error;                  // one line naming the file and the field; empty when sound
    std::vector<std::string> warnings;  // one line each, naming the file and the field

    bool passed(bool strict) const { return error.empty() && (!strict || warnings.empty()); }
};

class LevelCheck {
public:
    LevelCheck() = delete;

    static LevelCheckReport Run(const std::filesystem::path& file);
    // The same checks on a level's text (the editor's level as it would be saved); `displayName`
    // stands for the file in the messages.
    static LevelCheckReport RunText(std::string_view text, const std::filesystem::path& displayName);
    // The level files a path names: the file itself, or every NN.json under a folder (the
    // replays beside them are not levels), in order.
    static std::vector<std::filesystem::path> LevelFilesIn(const std::filesystem::path& path);
    // Checks every file the paths name and prints a line per warning and one per file ("ok
    // FILE" or the error); returns the exit code: 0 when every file passed, 1 otherwise.
    static int RunAndPrint(const std::vector<std::filesystem::path>& paths, bool strict);

private:
    static LevelCheckReport Report(const std::filesystem::path& file, const LevelLoadResult& loaded);
};

}  // namespace velmora
