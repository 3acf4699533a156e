// The folders of game/ include one another in one direction only: the components never reach a
// builder, and the builders go templates -> screens -> scenes -> replay and showcases. A screen
// added in the wrong folder, or a prefab that reaches for the shared look, fails here with the
// file and the line that breaks the order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(VELMORA_TEST_DATA_DIR).parent_path().parent_path();

// Each folder's place in the order: the components (0) include one another; a builder includes
// the components and the builders of a lower place. The replay player and the showcases share a
// place and include neither the other; the level editor comes after them (it checks with the replay's
// level check).
const std::map<std::string, int> kPlace = {
    {"core", 0},      {"services", 0}, {"shooting", 0}, {"mechanics", 0}, {"characters", 0}, {"level", 0},
    {"ui", 0},        {"templates", 1}, {"screens", 2}, {"scenes", 3},    {"replay", 4},     {"showcases", 4},
    {"editor", 5},
};

bool MayInclude(const std::string& folder, const std::string& included) {
    const int from = kPlace.at(folder), to = kPlace.at(included);
    return included == folder || to == 0 || to < from;
}

struct Include {
    fs::path file;
    int line;
    std::string folder;  // the game/ folder it names
};

std::vector<Include> GameIncludesOf(const fs::path& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*"game/([A-Za-z_]+)/)");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp") continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, include)) found.push_back({entry.path(), line, match[1].str()});
        }
    }
    return found;
}

TEST(BuilderOrder, EveryGameFolderIncludesOnlyTheFoldersBeforeIt) {
    const fs::path game = kSourceRoot / "game";
    ASSERT_TRUE(fs::is_directory(game / "screens")) << game;
    for (const auto& entry : fs::directory_iterator(game)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        ASSERT_TRUE(kPlace.count(folder)) << "game/" << folder << "/ has no place in the order yet: give it one "
                                          << "in game/README.md and here";
        for (const Include& include : GameIncludesOf(entry.path())) {
            const std::string where = fs::relative(include.file, kSourceRoot).string() + ":" + std::to_string(include.line);
            ASSERT_TRUE(kPlace.count(include.folder)) << where << ": includes game/" << include.folder << "/, which is no folder";
            EXPECT_TRUE(MayInclude(folder, include.folder))
                << where << ": game/" << folder << "/ includes game/" << include.folder << "/, which is not before it in the order";
        }
    }
}

TEST(BuilderOrder, TheEngineIncludesNothingOfTheGame) {
    for (const Include& include : GameIncludesOf(kSourceRoot / "engine")) {
        ADD_FAILURE() << fs::relative(include.file, kSourceRoot).string() << ":" << include.line
                      << ": the engine includes game/" << include.folder << "/";
    }
}

}  // namespace
}  // namespace velmora
