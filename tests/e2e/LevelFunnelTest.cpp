// The level funnel on the shipped gameplay scenes: every try of a level is counted in the
// profile (tries, wins, losses by reason, the best time, the best stars), always; the analytics
// file gets each step as an event with the level, the mode, the time and the arrows left, only
// while the player allows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameplayFixture.hpp"
#include "engine/services/DesktopAnalytics.hpp"
#include "game/core/LevelStats.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelFunnel.hpp"
#include "game/ui/UIHint.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using MODE = PlayerData::MODE_GAME;

// Checks two records of the same play against each other: the counts per level in the profile and
// the events a DesktopAnalytics writes to a temporary folder. The first two tests set the consent,
// delete the events file, play a replay to its result screen and then read both records back.
// Events() waits for the analytics to go idle before it reads. The last test plays no level: it
// feeds level_stats by hand and takes the printed table apart.
class LevelFunnelTest : public testing::GameplayTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("velmora-funnel-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        AnalyticsSettings settings;
        settings.folder = folder;
        settings.responseDelay = std::chrono::milliseconds(0);
        analytics = std::make_shared<DesktopAnalytics>(settings);
        GameplayTest::SetUp();
        // Set after the base SetUp, so this object is the one in place when a test body runs; the
        // fixture keeps its own pointer to reach the events file.
        PlatformServices::SetAnalytics(analytics);
    }
    void TearDown() override {
        GameplayTest::TearDown();
        // The fixture lets go of the analytics before its folder is deleted.
        analytics.reset();
        fs::remove_all(folder);
    }

    // One JSON object per line. A file that was never written reads as no lines, so the result is
    // empty, and a malformed line throws and fails the test.
    std::vector<nlohmann::json> Events() {
        analytics->WaitIdle();
        std::vector<nlohmann::json> events;
        std::ifstream in(analytics->eventsFile());
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // "lose:" is five characters, so "lose:chest_burnt" gives "chest_burnt". An expectation
    // without that prefix gives "", which the caller takes for a win, so a loss replay listed
    // there has to name its reason.
    static std::string LossReason(const ReplayFile& replay) {
        return replay.expect.starts_with("lose:") ? replay.expect.substr(5) : "";
    }

    fs::path folder;
    std::shared_ptr<DesktopAnalytics> analytics;
};

TEST_F(LevelFunnelTest, EveryEndingIsCountedInTheProfileAndSentWithItsLevelModeTimeAndArrows) {
    QNAD::SetConsent(true);
    // save_people/01 comes twice, won first and lost last; the check after the loop relies on that
    // win's best time still being stored.
    for (const char* name : {"save_people/01.solution.json", "save_people/03.lose.json", "get_gold/03.lose.json",
                             "kill_enemy/11.lose.json", "kill_enemy/01.solution.json", "save_people/01.lose.json"}) {
        SCOPED_TRACE(name);
        // Starts each replay with no events, so the two counted below are its own.
        fs::remove(analytics->eventsFile());
        const ReplayFile replay = Replay(name);
        // Read before the level opens, because counts carry over between replays; the checks below
        // compare differences, not totals.
        const LevelStats before = level_stats::Of(replay.mode, replay.levelNumber);
        OpenLevel(replay);
        PlayUntilResultScreen(replay);
        const LevelReport& report = *LevelReport::Find();
        const LevelStats after = level_stats::Of(replay.mode, replay.levelNumber);
        const std::string reason = LossReason(replay);

        EXPECT_EQ(after.tries, before.tries + 1);
        if (reason.empty()) {
            EXPECT_EQ(after.wins, before.wins + 1);
            EXPECT_EQ(after.lossCount(), before.lossCount());
            // Holds because no level is won twice in the list: the best time is then the time of
            // this very run.
            EXPECT_FLOAT_EQ(after.bestTime, report.levelOutcome().time);
            EXPECT_EQ(after.stars, level_stats::StarsOfWin(PlayerData::all_arrow_to_nail, PlayerData::complete_level_40s));
            EXPECT_GE(after.stars, 1);
            const UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
            EXPECT_EQ(win.starsShown, after.stars) << "the win screen shows the stars the map keeps";
            for (std::size_t i = 0; i < win.stars.size(); ++i) {
                const bool lit = win.stars[i]->shapes.front().color.a == 1;  // an unearned star is a dim shape
                // The index starts at 0, so with two stars shown, stars 0 and 1 are lit and star 2
                // is dim.
                EXPECT_EQ(lit, static_cast<int>(i) < win.starsShown) << "star " << i + 1;
            }
        } else {
            EXPECT_EQ(after.wins, before.wins);
            const auto at = std::find(kLossReasons.begin(), kLossReasons.end(), reason) - kLossReasons.begin();
            // The last entry is the catch-all, so it is refused along with a reason not found at
            // all. It is an ASSERT because `at` indexes the losses next.
            ASSERT_LT(at, static_cast<long>(kLossReasons.size() - 1)) << reason << " is a listed reason";
            EXPECT_EQ(after.losses[at], before.losses[at] + 1);
            EXPECT_EQ(after.lossCount(), before.lossCount() + 1);
        }

        const std::vector<nlohmann::json> events = Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["event"], "level_start");
        EXPECT_EQ(events[0]["params"]["time"], 0);
        EXPECT_EQ(events[1]["event"], reason.empty() ? "level_win" : "level_lose");
        for (const nlohmann::json& event : events) {
            EXPECT_EQ(event["params"]["level"], replay.levelNumber);
            EXPECT_EQ(event["params"]["mode"], std::string(LevelFolderName(replay.mode)));
        }
        EXPECT_NEAR(events[1]["params"]["time"].get<double>(), report.levelOutcome().time, 0.05);
        EXPECT_EQ(events[1]["params"]["arrows_left"], report.arrowsLeft());
        if (!reason.empty()) {
            EXPECT_EQ(events[1]["params"]["reason"], reason);
        }
    }
    // A second, slower win of a level keeps the better time.
    const LevelStats first = level_stats::Of(MODE::SAVE_PEOPLE, 1);
    // Five seconds slower and with one star, the fewest a win in the loop above may have, so
    // neither value can improve on the stored one.
    level_stats::CountWin(MODE::SAVE_PEOPLE, 1, first.bestTime + 5, 1);
    EXPECT_FLOAT_EQ(level_stats::Of(MODE::SAVE_PEOPLE, 1).bestTime, first.bestTime);
    EXPECT_EQ(level_stats::Of(MODE::SAVE_PEOPLE, 1).stars, first.stars) << "the best stars stay";
}

TEST_F(LevelFunnelTest, RetryHintAndSkipAreSentAndWithoutConsentNothingLeavesTheDevice) {
    struct Case {
        const char* what;
        bool consent;
    };
    for (const Case& c : {Case{"allowed", true}, Case{"declined", false}}) {
        SCOPED_TRACE(c.what);
        QNAD::SetConsent(c.consent);
        fs::remove(analytics->eventsFile());
        // Without this the second pass would count on from the first pass's two tries, and the
        // check for 2 below would fail.
        Prefs::Instance().SetInt("Level_Tries_1_1", 0);
        const ReplayFile lose = Replay("01.lose.json");
        OpenLevel(lose);
        PlayUntilResultScreen(lose);
        UILoseGame& screen = *Scene::FindObjectOfType<UILoseGame>(true);
        StepSeconds(1);
        Tap(ButtonOf(screen, "Retry"));
        StepSeconds(0.5f);
        EXPECT_EQ(level_stats::Of(MODE::SAVE_PEOPLE, 1).tries, 2) << "the retry is a try of its own";
        // Called directly, with no hint card or skip button involved; coming after the retry, they
        // are the last two events expected.
        LevelFunnel::HintTaken();
        LevelFunnel::Skipped();

        std::vector<std::string> names;
        for (const nlohmann::json& event : Events()) names.push_back(event["event"]);
        if (c.consent) {
            // The retry is sent before the start of the new try it leads to.
            EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_lose", "level_retry", "level_start",
                                                       "level_hint", "level_skip"}));
        } else {
            EXPECT_TRUE(names.empty()) << "the player said no";
        }
    }
}

TEST_F(LevelFunnelTest, TheTableHasARowPerLevelTriedWithItsCounts) {
    std::ostringstream empty;
    // Has to run before the first CountTry below, while no level has a row.
    EXPECT_EQ(LevelFunnel::PrintTable(empty), 0);
    EXPECT_NE(empty.str().find("no level has been played"), std::string::npos);

    level_stats::CountTry(MODE::GET_GOLD, 2);
    level_stats::CountLoss(MODE::GET_GOLD, 2, "chest_burnt");
    level_stats::CountTry(MODE::GET_GOLD, 2);
    level_stats::CountWin(MODE::GET_GOLD, 2, 12.34f, 2);
    level_stats::CountTry(MODE::KILL_ENEMY, 1);
    level_stats::CountLoss(MODE::KILL_ENEMY, 1, "something new");
    std::ostringstream table;
    // Rows are per level, not per try: three tries on two levels give 2.
    EXPECT_EQ(LevelFunnel::PrintTable(table), 2);
    std::istringstream lines(table.str());
    std::string header, getGold, killEnemy;
    std::getline(lines, header);
    std::getline(lines, getGold);
    std::getline(lines, killEnemy);
    EXPECT_NE(header.find("chest_burnt"), std::string::npos);
    std::istringstream row(getGold);
    std::vector<std::string> cells;
    // Splits at white space, so the best time and its unit become two cells: 5 + 7 + 2 + 1 = 15.
    for (std::string cell; row >> cell;) cells.push_back(cell);
    // mode, level, tries, wins, losses, 7 reasons, best time ("12.3" "s"), stars
    ASSERT_EQ(cells.size(), 15u) << getGold;
    EXPECT_EQ(cells[0], "get_gold");
    EXPECT_EQ(cells[1], "2");
    EXPECT_EQ(cells[2], "2");
    EXPECT_EQ(cells[3], "1");
    EXPECT_EQ(cells[4], "1");
    // The reasons fill cells 5 to 11, so this is the fifth of them.
    EXPECT_EQ(cells[9], "1") << "the chest_burnt column";
    // 12.34 is printed with one decimal; its unit takes cell 13, which puts the stars in cell 14.
    EXPECT_EQ(cells[12], "12.3");
    EXPECT_EQ(cells[14], "2");
    EXPECT_NE(killEnemy.find("kill_enemy"), std::string::npos);
    EXPECT_EQ(level_stats::Of(MODE::KILL_ENEMY, 1).losses.back(), 1) << "an unknown reason counts as other";
}

}  // namespace
}  // namespace velmora
