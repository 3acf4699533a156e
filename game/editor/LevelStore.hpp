#pragma once
// The player's own levels: one file each under $XDG_DATA_HOME/velmora/levels/, named by a short
// name of letters, digits, '-' and '_' (so no name reaches outside the folder). A save goes to a
// temporary file that is then renamed, so a crash or a full disk keeps the previous save, and
// only a level the loader reads is written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/editor/EditorLevel.hpp"

namespace velmora {

struct LevelStoreResult {
    std::string error;  // one line naming the file; empty when it worked
    std::filesystem::path file;
    explicit operator bool() const { return error.empty(); }
};

struct LevelStoreLoad : LevelStoreResult {
    std::optional<EditorLevel> level;
};

class LevelStore {
public:
    static constexpr std::size_t kLongestName = 64;

    explicit LevelStore(std::filesystem::path folder = DefaultFolder());
    static std::filesystem::path DefaultFolder();

    // Why a name cannot be a level's file name; empty when it can.
    static std::string NameProblem(std::string_view name);
    std::filesystem::path FileOf(std::string_view name) const { return folder_ / (std::string(name) + ".json"); }

    LevelStoreResult Save(std::string_view name, const EditorLevel& level) const;
    LevelStoreLoad Load(std::string_view name) const;
    // The names of the saved levels, in order.
    std::vector<std::string> Names() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace velmora
