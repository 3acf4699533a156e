// Own levels on the disk: what is saved reads back to the same bytes, every shipped level
// survives a trip through the editor unchanged in what it plays, a save goes only into the
// levels folder, and a level the loader would refuse is never written over the last good save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Paths.hpp"
#include "game/editor/EditorCommands.hpp"
#include "game/editor/LevelStore.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Goes two folders up from the test data and down into data/levels. This counts path parts, so it
// relies on the defined path having no slash at its end.
const fs::path kShippedLevels = fs::path(VELMORA_TEST_DATA_DIR).parent_path().parent_path() / "data" / "levels";

// Reads in binary so that no line ending is translated, since the tests compare bytes. A file that
// can't be opened gives an empty string.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The store's folder sits inside a folder of its own for this process. That leaves room beside it
// for files a save must not reach, and removing the parent clears both.
class LevelStoreTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("velmora-levels-" + std::to_string(::getpid())) / "levels";
        // Clears leftovers but doesn't create the folder, so the first save has to work without
        // one.
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }

    static EditorLevel Shipped(const std::string& name) {
        const LevelLoadResult read = LevelLoader::LoadFile(kShippedLevels / name, LevelPieceTable());
        EXPECT_TRUE(read) << read.error;
        return EditorLevel::FromFile(*read.level);
    }

    fs::path folder;
};

TEST_F(LevelStoreTest, TheDefaultFolderIsTheLevelsFolderOfTheUsersData) {
    EXPECT_EQ(LevelStore::DefaultFolder(), Paths::UserDataDir() / "levels");
    // The test run must set XDG_DATA_HOME, because the result of getenv goes straight into a path.
    EXPECT_EQ(LevelStore::DefaultFolder().parent_path(), fs::path(std::getenv("XDG_DATA_HOME")) / "velmora");
}

TEST_F(LevelStoreTest, SavedLevelReadsBackToTheSameBytes) {
    const LevelStore store(folder);
    EditorCommands commands(Shipped("save_people/01.json"));
    ASSERT_TRUE(commands.Apply(Edit::AddPiece{"nail_rotate", {-10, 5}}).applied);
    // The backslash, the quotes and the tab all need escaping in JSON, so a fault in writing or
    // reading them would change the bytes.
    ASSERT_TRUE(commands.Apply(Edit::SetName{"Mine \\ \"quoted\"\tand tabbed"}).applied);
    const LevelStoreResult saved = store.Save("my-first_level", commands.level());
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.file, folder / "my-first_level.json");
    const std::string bytes = Contents(saved.file);
    EXPECT_EQ(bytes, commands.level().Text());

    const LevelStoreLoad loaded = store.Load("my-first_level");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.level->Text(), bytes);
    // Saves what was just loaded over the same file. If loading lost or reordered anything, the
    // second save would differ from the first.
    ASSERT_TRUE(store.Save("my-first_level", *loaded.level));
    EXPECT_EQ(Contents(saved.file), bytes);
    EXPECT_EQ(store.Names(), std::vector<std::string>{"my-first_level"});
    // The temporary file beside the level must be gone once the save is finished.
    EXPECT_FALSE(fs::exists(folder / ".my-first_level.json.tmp"));
}

// Every shipped level written by the editor is stable and checks as the shipped file does.
TEST_F(LevelStoreTest, EveryShippedLevelRoundTripsAndChecksTheSame) {
    const std::vector<fs::path> files = LevelCheck::LevelFilesIn(kShippedLevels);
    // Without this an empty or wrong folder would let the loop below pass with nothing checked.
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& file : files) {
        const LevelLoadResult read = LevelLoader::LoadFile(file, LevelPieceTable());
        ASSERT_TRUE(read) << read.error;
        const std::string written = EditorLevel::FromFile(*read.level).Text();
        const LevelLoadResult again = LevelLoader::Parse(written, file.string(), LevelPieceTable());
        ASSERT_TRUE(again) << again.error << "\n" << written;
        // The shipped file may be laid out differently from what the editor writes, so it isn't
        // compared directly. The first written text is the measure, and reading and writing it
        // again must give the same.
        EXPECT_EQ(EditorLevel::FromFile(*again.level).Text(), written) << file;
        EXPECT_EQ(again.level->warnings, read.level->warnings) << file;
        // The file's path is passed along with the text so that both error messages name the same
        // file and can be compared whole.
        EXPECT_EQ(LevelCheck::RunText(written, file).error, LevelCheck::Run(file).error) << file;
    }
}

TEST_F(LevelStoreTest, NamesThatWouldLeaveTheFolderAreRefused) {
    const LevelStore store(folder);
    const EditorLevel level = Shipped("save_people/01.json");
    // Besides paths and dots, the list has an empty name, one of 65 letters and one with a zero
    // byte inside. That last one needs its length of 5 given, or the string would end after "nul".
    for (const std::string& name : std::vector<std::string>{"", "../escape", "a/b", "..", ".hidden", "name.json", std::string(65, 'a'), std::string("nul\0x", 5)}) {
        const LevelStoreResult saved = store.Save(name, level);
        EXPECT_FALSE(saved) << name;
        EXPECT_FALSE(store.Load(name)) << name;
    }
    // This is where "../escape" would have landed had it been joined to the folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.json"));
    EXPECT_TRUE(store.Names().empty());
}

TEST_F(LevelStoreTest, ALevelTheLoaderRefusesIsNotWrittenAndTheLastSaveStays) {
    const LevelStore store(folder);
    EditorCommands commands(Shipped("save_people/01.json"));
    ASSERT_TRUE(store.Save("kept", commands.level()));
    const std::string good = Contents(store.FileOf("kept"));
    // The editor accepts a second hero as an edit, so the refusal has to come from the store when
    // it saves.
    ASSERT_TRUE(commands.Apply(Edit::AddPiece{"hero", {0, 0}}).applied);
    const LevelStoreResult refused = store.Save("kept", commands.level());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("markers[2].piece: a level has one hero"), std::string::npos) << refused.error;
    EXPECT_EQ(Contents(store.FileOf("kept")), good);
}

TEST_F(LevelStoreTest, ALinkInPlaceOfALevelIsNeitherFollowedNorWritten) {
    const LevelStore store(folder);
    fs::create_directories(folder);
    const fs::path outside = folder.parent_path() / "outside.json";
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the link is made.
    std::ofstream(outside) << "keep me";
    // The link has the exact name the store uses for "linked", so following it would read or
    // overwrite the file outside the folder.
    fs::create_symlink(outside, store.FileOf("linked"));
    EXPECT_FALSE(store.Save("linked", Shipped("save_people/01.json")));
    EXPECT_FALSE(store.Load("linked"));
    EXPECT_EQ(Contents(outside), "keep me");
}

TEST_F(LevelStoreTest, ABrokenFileIsOneLineNamingIt) {
    const LevelStore store(folder);
    fs::create_directories(folder);
    // The text is valid JSON with a word where a number belongs, so the error comes from checking
    // the field and not from the syntax.
    std::ofstream(store.FileOf("broken")) << R"({"version": 1, "mode": "save_people", "number_arrow": "three"})";
    const LevelStoreLoad loaded = store.Load("broken");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("broken.json"), std::string::npos) << loaded.error;
    EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace velmora
