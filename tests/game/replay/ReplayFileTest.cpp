// Reading replay files: what a good one gives, the one line a bad one gives, and how an
// outcome is matched against the expectation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Paths.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Saves the text under a name derived from the short one, so "good" becomes
// velmora-replay-good.json, and returns the full path, which the failure tests need because error
// lines begin with it. Two calls with one name share a file and the later text replaces the
// earlier, so files that a test needs together must have different names.
fs::path Write(const std::string& name, const std::string& text) {
    // In the process's own data folder: other test programs write the same names meanwhile.
    const fs::path folder = Paths::UserDataDir() / "replay-files";
    fs::create_directories(folder);
    const fs::path file = folder / ("velmora-replay-" + name + ".json");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before a test loads it.
    std::ofstream(file) << text;
    return file;
}

TEST(ReplayFileTest, ReadsLevelInputsAndExpectation) {
    // The inputs keep the rules that the bad cases below break one at a time: times rise from 0.5
    // to 0.9, the drag follows a press, and the points lie inside the 1920 x 1080 canvas.
    const fs::path file = Write("good", R"({"version": 1, "level": "save_people/01", "seed": 7, "max_seconds": 30,
        "inputs": [{"t": 0.5, "down": [960, 540]}, {"t": 0.6, "drag": [800, 560]}, {"t": 0.9, "up": true}],
        "expect": "lose:arrows"})");
    std::string error;
    const auto replay = ReplayFile::Load(file, error);
    // Stops the test here on a failed load, since the lines below dereference the result; the size
    // check further down guards the indexing in the same way.
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->levelNumber, 1);
    EXPECT_EQ(replay->mode, PlayerData::MODE_GAME::SAVE_PEOPLE);
    EXPECT_EQ(replay->seed, 7u);
    EXPECT_FLOAT_EQ(replay->maxSeconds, 30);
    ASSERT_EQ(replay->inputs.size(), 3u);
    EXPECT_EQ(replay->inputs[1].kind, ReplayInput::Kind::Drag);
    EXPECT_EQ(replay->inputs[1].point, (Vector2{800, 560}));
    EXPECT_EQ(replay->inputs[2].kind, ReplayInput::Kind::Up);
    EXPECT_EQ(replay->expect, "lose:arrows");
}

struct BadReplay {
    // Used both in the file name and as the test's suffix, so it must be unique in the list and
    // hold only characters GoogleTest accepts in a test name. The "itself" case also spells out
    // the file name made from it.
    const char* name;
    const char* text;
    // A std::string, unlike its neighbours, because some cases build the message from the user
    // data folder at run time.
    std::string error;  // what follows "FILE: "
};

class ReplayFileBadTest : public testing::TestWithParam<BadReplay> {};

TEST_P(ReplayFileBadTest, GivesOneLineNamingTheField) {
    const fs::path file = Write(GetParam().name, GetParam().text);
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(file, error));
    // The whole line is compared, so rewording a message in the loader means changing its case
    // here too.
    EXPECT_EQ(error, file.string() + ": " + GetParam().error);
}

// Some cases turn on a detail. In "newlines" the JSON escape decodes to a real line break, which
// the message must show escaped to stay one line. In "huge" 1e30 fits a double and fails the
// field's range, while 1e400 in "overflow" fits none and is refused as JSON, with no field named.
// "folder" and "itself" resolve level_file against the replay's own folder; "itself" finds valid
// JSON there that has no mode. The paths in the messages are built when the tests are registered,
// so UserDataDir must give the same folder then and when Write runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileBadTest,
    testing::Values(
        BadReplay{"version", R"({"version": 3, "level": "save_people/01", "inputs": [], "expect": "win"})",
                  "version: 3 is not a version this game reads (it reads 1)"},
        BadReplay{"nolevel", R"({"version": 1, "inputs": [], "expect": "win"})",
                  "level: give either \"level\" (e.g. \"save_people/03\") or \"level_file\""},
        BadReplay{"badlevel", R"({"version": 1, "level": "save-people/1", "inputs": [], "expect": "win"})",
                  "level: expected <mode>/<number> like \"save_people/03\", not \"save-people/1\""},
        BadReplay{"newlines", R"({"version": 1, "level": "save\npeople/1", "inputs": [], "expect": "win"})",
                  "level: expected <mode>/<number> like \"save_people/03\", not \"save\\npeople/1\""},
        BadReplay{"expect", R"({"version": 1, "level": "save_people/01", "inputs": [], "expect": "victory"})",
                  "expect: expected \"win\", \"lose\", \"lose:<reason>\" or \"none\", not \"victory\""},
        BadReplay{"order", R"({"version": 1, "level": "save_people/01", "expect": "win",
                   "inputs": [{"t": 1.0, "down": [10, 10]}, {"t": 0.5, "up": true}]})",
                  "inputs[1].t: inputs must come in time order"},
        BadReplay{"drag", R"({"version": 1, "level": "save_people/01", "expect": "win", "inputs": [{"t": 1.0, "drag": [10, 10]}]})",
                  "inputs[0].drag: a drag needs a press before it"},
        BadReplay{"huge", R"({"version": 1, "level": "save_people/01", "expect": "win", "max_seconds": 1e30, "inputs": []})",
                  "max_seconds: 1e+30 is not between 0 and 3600"},
        BadReplay{"seed", R"({"version": 1, "level": "save_people/01", "expect": "win", "seed": -1, "inputs": []})",
                  "seed: -1 is not between 0 and 9223372036854775807"},
        BadReplay{"overflow", R"({"version": 1, "level": "save_people/01", "expect": "win", "inputs": [{"t": 1e400, "up": true}]})",
                  "not valid JSON (a number too large for any field)"},
        BadReplay{"folder", R"({"version": 1, "level_file": ".", "expect": "win", "inputs": []})",
                  "level_file: " + (Paths::UserDataDir() / "replay-files" / ".").string() + " is a folder, not a file"},
        BadReplay{"empty", R"({"version": 1, "level_file": "", "expect": "win", "inputs": []})",
                  "level_file: is empty (expected the path of a level file, e.g. \"03.json\")"},
        BadReplay{"itself", R"({"version": 1, "level_file": "velmora-replay-itself.json", "expect": "win", "inputs": []})",
                  "level_file: is not a level: " + (Paths::UserDataDir() / "replay-files" / "velmora-replay-itself.json").string() +
                      ": mode: missing"},
        BadReplay{"canvas", R"({"version": 1, "level": "save_people/01", "expect": "win", "inputs": [{"t": 1.0, "down": [2000, 10]}]})",
                  "inputs[0].down: lies outside the 1920 x 1080 canvas"}),
    [](const testing::TestParamInfo<BadReplay>& info) { return std::string(info.param.name); });

// A replay may name a level file of its own instead of a shipped level; it plays as the
// mode's only level, and the shipped levels are back afterwards.
TEST(ReplayFileTest, PlaysALevelFileNamedRelativeToTheReplay) {
    const fs::path fixtures = fs::path(VELMORA_TEST_DATA_DIR) / "levels";
    const fs::path file = fixtures / "sp_one_gate.replay.json";
    std::string error;
    const auto replay = ReplayFile::Load(file, error);
    ASSERT_TRUE(replay) << error;
    // The replay's level_file comes back already joined to the replay's folder.
    EXPECT_EQ(replay->levelFile, fixtures / "sp_one_gate.json");
    const ReplayResult result = ReplayRunner::Play(*replay);
    EXPECT_TRUE(result.matches) << result.ToJsonLine();
    EXPECT_EQ(result.outcome.reason, "arrows");
    EXPECT_EQ(result.arrowsLeft, 0);
}

// Refused before anything plays, with the level's own line: never a run of some other level.
TEST(ReplayFileTest, AReplayWhoseLevelCannotBeReadIsRefusedWithTheLevelsLine) {
    // 4294967299 is 2^32 + 3, which cut to 32 bits would be 3 and pass as a legal arrow count, so
    // the range has to be checked on the full number.
    const fs::path level = Write("broken-level", R"({"version": 1, "mode": "save_people", "number_arrow": 4294967299})");
    // Only the bare file name goes into the replay; it is found because Write puts both files in
    // one folder.
    const fs::path file = Write("on-broken-level", R"({"version": 1, "level_file": ")" + level.filename().string() +
                                                       R"(", "expect": "win", "inputs": []})");
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(file, error));
    // The messages nest: the replay's path and field come first, then the level's path and field.
    EXPECT_EQ(error, file.string() + ": level_file: is not a level: " + level.string() +
                         ": number_arrow: 4294967299 is not between 0 and 99");
}

// A bare kind accepts any reason, so "lose" matches a loss by lava; with a reason after the colon
// both parts must agree, so "lose:princess" does not. A run that timed out has kind None and
// matches "none" whatever its reason text.
TEST(ReplayFileTest, OutcomesMatchTheirExpectation) {
    const LevelOutcome win{LevelOutcome::Kind::Win, "meet", 12};
    const LevelOutcome lava{LevelOutcome::Kind::Lose, "lava", 6};
    const LevelOutcome none{LevelOutcome::Kind::None, "timeout", 120};
    EXPECT_TRUE(OutcomeMatches(win, "win"));
    EXPECT_TRUE(OutcomeMatches(win, "win:meet"));
    EXPECT_FALSE(OutcomeMatches(win, "lose"));
    EXPECT_TRUE(OutcomeMatches(lava, "lose"));
    EXPECT_TRUE(OutcomeMatches(lava, "lose:lava"));
    EXPECT_FALSE(OutcomeMatches(lava, "lose:princess"));
    EXPECT_TRUE(OutcomeMatches(none, "none"));
    EXPECT_FALSE(OutcomeMatches(none, "win"));
}

}  // namespace
}  // namespace velmora
