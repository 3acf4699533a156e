// The level report on a small folder of its own: a chest level whose one shot knocks the shelf
// from over the hero. It is measured (its band, the pins, the time), kept, written into the
// guide between the markers, found current by the check, and stale once the level changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "game/replay/LevelDesignReport.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kChecks = fs::path(VELMORA_TEST_DATA_DIR) / "levels" / "check";

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelDesignReportTest : public testing::Test {
protected:
    LevelDesignReportTest() : folder(fs::temp_directory_path() / ("velmora-level-report-" + std::to_string(::getpid()))) {
        Log::SetQuiet(true);
        fs::remove_all(folder);
        fs::create_directories(folder / "get_gold");
        fs::copy_file(kChecks / "chest_falls_on_hero.json", level());
        std::string solution = Read(kChecks / "chest_falls_on_hero.solution.json");
        const std::string named = "\"chest_falls_on_hero.json\"";
        solution.replace(solution.find(named), named.size(), "\"01.json\"");
        std::ofstream(folder / "get_gold" / "01.solution.json") << solution;
        std::ofstream(folder / "DESIGN.md") << "# Guide\n\nWords before.\n\n<!-- level-report:begin -->\nold\n<!-- level-report:end -->\n\nWords after.\n";
    }
    ~LevelDesignReportTest() override { fs::remove_all(folder); }

    fs::path level() const { return folder / "get_gold" / "01.json"; }
    int Run(bool check) {
        testing::internal::CaptureStdout();
        const int code = LevelDesignReport::Run({folder}, check, folder);
        output = testing::internal::GetCapturedStdout();
        return code;
    }

    fs::path folder;
    std::string output;
};

TEST_F(LevelDesignReportTest, MeasuresKeepsWritesAndFindsAChangedLevelStale) {
    std::string error;
    const auto row = LevelDesignReport::Measure(level(), error);
    ASSERT_TRUE(row) << error;
    EXPECT_EQ(row->level, "get_gold/01");
    EXPECT_EQ(row->page(), 1);
    EXPECT_EQ(row->shots, 1);
    EXPECT_EQ(row->arrows, 2);
    EXPECT_TRUE(row->wins);
    EXPECT_EQ(row->pinsMoved, "shelf");
    EXPECT_GT(row->time, 0.8f);
    ASSERT_EQ(row->bands.size(), 1u);
    // Straight up under a wide shelf: the search reaches 15 degrees on both sides without a miss.
    EXPECT_TRUE(row->bands[0].atLeast);
    EXPECT_FLOAT_EQ(row->bands[0].degrees, 30);
    EXPECT_NEAR(row->bands[0].pixels, 200 * 30 * 3.14159265f / 180, 0.2f);
    EXPECT_FALSE(row->firstShotWins) << "only a monster level is tried with a circle of first shots";

    EXPECT_EQ(Run(true), 1) << "nothing measured yet: " << output;
    EXPECT_NE(output.find("stale: get_gold/01: not measured yet"), std::string::npos) << output;

    EXPECT_EQ(Run(false), 0) << output;
    const std::string guide = Read(folder / "DESIGN.md");
    EXPECT_EQ(guide.find("\nold\n"), std::string::npos) << guide;
    EXPECT_EQ(guide.rfind("# Guide\n\nWords before.\n\n<!-- level-report:begin -->", 0), 0u) << guide;
    EXPECT_NE(guide.find("| 01 | 1 | 1 | 2 | ≥ 30.0° 105 px | 105 px | shelf |"), std::string::npos) << guide;
    EXPECT_NE(guide.find("<!-- level-report:end -->\n\nWords after.\n"), std::string::npos) << guide;
    EXPECT_TRUE(fs::exists(folder / "level-report.json"));

    EXPECT_EQ(Run(true), 0) << output;
    EXPECT_EQ(Read(folder / "DESIGN.md"), guide) << "the check writes nothing";

    // One arrow more: the file is no longer the one measured.
    std::string text = Read(level());
    text.replace(text.find("\"number_arrow\": 2"), 17, "\"number_arrow\": 3");
    std::ofstream(level()) << text;
    EXPECT_EQ(Run(true), 1) << output;
    EXPECT_NE(output.find("stale: get_gold/01: the level or its solution changed"), std::string::npos) << output;

    // A guide whose table was edited by hand is stale too.
    EXPECT_EQ(Run(false), 0) << output;
    std::string edited = Read(folder / "DESIGN.md");
    edited.replace(edited.find("| 3 |"), 5, "| 4 |");
    std::ofstream(folder / "DESIGN.md") << edited;
    EXPECT_EQ(Run(true), 1) << output;
    EXPECT_NE(output.find("the table between its markers is not the report's"), std::string::npos) << output;
}

// A copy of the level elsewhere, under the same mode/NN name (a maker's draft): measured on its
// own, and the kept row of the shipped level is left as it was.
TEST_F(LevelDesignReportTest, ALevelOutsideTheFolderNeverTouchesItsKeptRows) {
    ASSERT_EQ(Run(false), 0) << output;
    const std::string keptBefore = Read(folder / "level-report.json");
    const fs::path draft = folder.string() + "-draft";
    fs::remove_all(draft);
    fs::create_directories(draft / "get_gold");
    std::string text = Read(level());
    text.replace(text.find("\"number_arrow\": 2"), 17, "\"number_arrow\": 3");
    std::ofstream(draft / "get_gold" / "01.json") << text;
    fs::copy_file(folder / "get_gold" / "01.solution.json", draft / "get_gold" / "01.solution.json");

    testing::internal::CaptureStdout();
    const int code = LevelDesignReport::Run({draft / "get_gold" / "01.json"}, false, folder);
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("| 01 | 1 | 1 | 3 |"), std::string::npos) << "the draft's own three arrows: " << output;
    EXPECT_EQ(Read(folder / "level-report.json"), keptBefore);
    fs::remove_all(draft);
}

}  // namespace
}  // namespace velmora
