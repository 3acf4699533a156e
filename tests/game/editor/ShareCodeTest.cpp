// Share codes: every shipped level goes to a code and back to the same level file, and a code
// that is cut, flipped, mis-summed, from another version, enormous or holding a hostile level is
// refused in one line.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Compression.hpp"
#include "game/editor/ShareCode.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Carries levels out through ShareCode::Make and back through ShareCode::Read, comparing the level
// text at both ends, then gives Read a table of codes it must refuse. Shipped supplies the levels
// by way of the game's own loader. CodeOf builds codes by hand with a matching checksum, so that a
// refusal has to come from a check other than the checksum.
const fs::path kShippedLevels = fs::path(VELMORA_TEST_DATA_DIR).parent_path().parent_path() / "data" / "levels";

EditorLevel Shipped(const fs::path& file) {
    const LevelLoadResult read = LevelLoader::LoadFile(file, LevelPieceTable());
    EXPECT_TRUE(read) << read.error;
    return EditorLevel::FromFile(*read.level);
}

// A code with these bytes behind its version byte and a checksum that matches them.
std::string CodeOf(unsigned char version, const std::string& payload) {
    std::string bytes(1, static_cast<char>(version));
    bytes += payload;
    // The checksum covers the version byte as well as the payload, so it is taken after both are
    // joined.
    const std::uint32_t crc = Compression::Crc32(bytes);
    // Highest byte first: a sum of 0x12345678 is appended as 12 34 56 78.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(crc >> shift);
    return Compression::ToUrlSafeText(bytes);
}

TEST(ShareCode, EveryShippedLevelRoundTrips) {
    for (const fs::path& file : LevelCheck::LevelFilesIn(kShippedLevels)) {
        const EditorLevel level = Shipped(file);
        const std::string code = ShareCode::Make(level);
        EXPECT_LT(code.size(), level.Text().size()) << file << ": the code is no shorter than the file";
        // The added newline stands for what a paste brings along; Read has to accept it.
        const ShareCodeImport read = ShareCode::Read(code + "\n");
        ASSERT_TRUE(read) << file << ": " << read.error;
        EXPECT_EQ(read.level->Text(), level.Text()) << file;
    }
}

TEST(ShareCode, DamagedCodesAreRefusedInOneLine) {
    const std::string code = ShareCode::Make(Shipped(kShippedLevels / "save_people" / "01.json"));
    // Laid out as one version byte, the payload, then four checksum bytes.
    const std::string bytes = *Compression::FromUrlSafeText(code);
    std::string flippedText = code;
    // Swaps in B where an A already stands, so the text differs whatever the character was.
    flippedText[code.size() / 2] = flippedText[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string flippedBit = bytes;
    flippedBit[bytes.size() / 3] = static_cast<char>(flippedBit[bytes.size() / 3] ^ 0x01);
    std::string wrongSum = bytes;
    // Touches the last checksum byte and leaves the payload whole.
    wrongSum.back() = static_cast<char>(wrongSum.back() ^ 0xFF);
    // Drops the version byte and the four checksum bytes: of 100 bytes, the 95 from index 1 on
    // remain. CodeOf sums them again under version 2, which leaves the version as the reason to
    // refuse.
    std::string otherVersion = bytes.substr(1, bytes.size() - 5);

    struct Case {
        const char* name;
        std::string code;
        const char* says;
    };
    // The ten megabytes are 10 x 1048576 = 10485760 characters, the number the message must quote.
    const Case cases[] = {
        {"cut in half", code.substr(0, code.size() / 2), "share code: "},
        {"cut by one", code.substr(0, code.size() - 1), "share code: "},
        {"a character changed", flippedText, "damaged"},
        {"a bit flipped", Compression::ToUrlSafeText(flippedBit), "damaged"},
        {"a wrong checksum", Compression::ToUrlSafeText(wrongSum), "damaged"},
        {"a newer version", CodeOf(2, otherVersion), "another version of the game (code version 2"},
        {"ten megabytes", std::string(10u << 20, 'A'), "too long (10485760 characters"},
        {"a packed bomb", CodeOf(1, Compression::Deflate(std::string(64u << 20, ' '))), "unpacks to more than"},
        {"not packed at all", CodeOf(1, "{\"version\": 1}"), "share code: its level is damaged"},
        {"foreign characters", "abc+def/ghi=", "not a code"},
        {"empty", "  \n", "empty"},
        {"a hostile level", CodeOf(1, Compression::Deflate(R"({"version": 1, "mode": "save_people", "number_arrow": 1,
             "markers": [{"piece": "hero", "at": [0, 0]}, {"piece": "goal", "at": [1e9, 0]}]})")),
         "share code: markers[1].at"},
    };
    for (const Case& c : cases) {
        const ShareCodeImport read = ShareCode::Read(c.code);
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        // rfind from position 0 can match at the start alone, so this is a "begins with" test.
        EXPECT_EQ(read.error.rfind("share code", 0), 0u) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name << ": " << read.error;
    }
}

}  // namespace
}  // namespace velmora
