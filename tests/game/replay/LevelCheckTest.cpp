// The level check on broken fixtures: each names the file and the field, warnings pass
// unless strict, and a folder stands for the level files in it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kChecks = fs::path(VELMORA_TEST_DATA_DIR) / "levels" / "check";

// Both message fields are compared as the start of the real text, so a case can stop early:
// "nailFinal: " pins the field and leaves the wording after it free. Neither may be null, since
// the test reads the first character of each to tell an empty one.
struct CheckCase {
    const char* file;
    const char* error;    // how the error line goes on after "FILE: "; empty: the level is sound
    const char* warning;  // how the one warning goes on after "FILE: "; empty: none
    // gtest finds this by argument-dependent lookup when it prints a parameter. Without it a
    // failing case would be shown as the raw bytes of three pointers.
    friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.file; }
};

class LevelCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(LevelCheckTest, NamesTheFileAndTheField) {
    Log::SetQuiet(true);
    const CheckCase& c = GetParam();
    const fs::path file = kChecks / c.file;
    const LevelCheckReport report = LevelCheck::Run(file);
    const std::string prefix = file.string() + ": ";
    if (*c.error) {
        // rfind with a start of 0 can match only at position 0, so this is a starts-with test: 0
        // when the line begins with the prefix, npos otherwise.
        EXPECT_EQ(report.error.rfind(prefix + c.error, 0), 0u) << report.error;
        EXPECT_FALSE(report.passed(false));
    } else {
        EXPECT_EQ(report.error, "");
        EXPECT_TRUE(report.passed(false));
    }
    if (*c.warning) {
        // ASSERT, because the next line indexes the first warning and must not run on an empty
        // list.
        ASSERT_EQ(report.warnings.size(), 1u);
        EXPECT_EQ(report.warnings[0].rfind(prefix + c.warning, 0), 0u) << report.warnings[0];
        EXPECT_FALSE(report.passed(true)) << "--strict fails on a warning";
    } else {
        EXPECT_TRUE(report.warnings.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelCheckTest,
    testing::Values(CheckCase{"axis_marker.json", "", "markers[2].at: a water marker at x = 0 or y = 0 pours no pool"},
                    CheckCase{"overlapping_pour.json", "", "markers[2].at: the lava poured over"},
                    CheckCase{"unknown_piece.json", "terrain[1].piece: no piece is called \"ledeg\"", ""},
                    CheckCase{"no_path.json", "markers: no path from the hero at (-42, -16.5) to the goal at (40, -16.8) once the blocking pins have slid away", ""},
                    CheckCase{"walk_never_starts.json", "nailFinal: ", ""},
                    // get_gold without blocking pins: the hero never walks, so no path is asked for
                    CheckCase{"chest_falls_on_hero.json", "", ""}),
    [](const auto& info) {
        std::string name = fs::path(info.param.file).stem().string();
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// The chest mode's level without blocking pins passes the check because it is winnable: one shot
// knocks the shelf away and the chest falls onto the hero.
TEST(LevelCheckFilesTest, AChestLevelWithoutBlockingPinsThatPassesIsWon) {
    Log::SetQuiet(true);
    EXPECT_TRUE(LevelCheck::Run(kChecks / "chest_falls_on_hero.json").passed(true));
    std::string error;
    const std::optional<ReplayFile> replay = ReplayFile::Load(kChecks / "chest_falls_on_hero.solution.json", error);
    ASSERT_TRUE(replay) << error;
    const ReplayResult result = ReplayRunner::Play(*replay);
    EXPECT_TRUE(result.matches) << result.ToJsonLine();
    EXPECT_EQ(result.outcome.reason, "chest");
}

TEST(LevelCheckFilesTest, AFolderStandsForItsLevelFilesAndNotTheReplays) {
    const fs::path shipped = Paths::GameDataDir() / "levels";
    const std::vector<fs::path> files = LevelCheck::LevelFilesIn(shipped);
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        EXPECT_EQ(file.extension(), ".json");
        // stem() takes off the last extension only: "01.replay.json" leaves "01.replay", and the
        // dot still in it gives the replay away.
        EXPECT_EQ(file.stem().string().find('.'), std::string::npos) << file << " is a replay, not a level";
    }
    EXPECT_EQ(LevelCheck::LevelFilesIn(kChecks / "no_path.json"), std::vector<fs::path>{kChecks / "no_path.json"});
}

TEST(LevelCheckFilesTest, ExitsOneWhenAFileFailsAndOnWarningsOnlyWhenStrict) {
    Log::SetQuiet(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LevelCheck::RunAndPrint({kChecks / "axis_marker.json"}, false), 0);
    EXPECT_EQ(LevelCheck::RunAndPrint({kChecks / "axis_marker.json"}, true), 1);
    // One failing file decides the exit code of the whole run, even when the other file only has
    // warnings.
    EXPECT_EQ(LevelCheck::RunAndPrint({kChecks / "axis_marker.json", kChecks / "no_path.json"}, false), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    // The capture holds the output of all three runs, so these lines may come from whichever run
    // printed them.
    EXPECT_NE(out.find("warning: " + (kChecks / "axis_marker.json").string() + ": markers[2].at:"), std::string::npos) << out;
    EXPECT_NE(out.find("ok " + (kChecks / "axis_marker.json").string()), std::string::npos) << out;
}

}  // namespace
}  // namespace velmora
