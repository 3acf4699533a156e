// The level format README is what designers copy from: its example level loads without a
// warning, its example replay reads, and neither holds anything the readers reject.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Paths.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The ```json blocks of the file, in order.
std::vector<std::string> JsonBlocks(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> blocks;
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```json") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            blocks.push_back(block);
        } else if (inside) {
            block += line + "\n";
        }
    }
    return blocks;
}

TEST(LevelReadmeTest, ItsExamplesAreFilesTheGameReads) {
    const std::vector<std::string> blocks = JsonBlocks(Paths::GameDataDir() / "levels" / "README.md");
    ASSERT_GE(blocks.size(), 2u) << "the example level and the example replay";

    const LevelLoadResult level = LevelLoader::Parse(blocks[0], "README level", LevelPieceTable());
    ASSERT_TRUE(level) << level.error;
    EXPECT_TRUE(level.level->warnings.empty()) << level.level->warnings.front();

    const fs::path replayFile = fs::temp_directory_path() / ("velmora-readme-replay-" + std::to_string(getpid()) + ".json");
    std::ofstream(replayFile) << blocks[1];
    std::string error;
    EXPECT_TRUE(ReplayFile::Load(replayFile, error).has_value()) << error;
    fs::remove(replayFile);
}

}  // namespace
}  // namespace velmora
