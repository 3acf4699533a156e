// A shipped level played to its end from its recorded inputs, in the real gameplay scene, and
// then what the player does on the result screen: a won level pays its coins and its Next
// button loads the next level under the fade; a lost level's Retry plays it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/ui/Fade.hpp"
#include "game/ui/IFade.hpp"
#include "game/ui/UIAdConsent.hpp"
#include "e2e/GameplayFixture.hpp"
#include "game/scenes/SavePeopleScene.hpp"

namespace velmora {
namespace {

// What the player sees of the fade in each drawn frame, and how many scene switches came before.
class FadeProbe final : public EngineSystem {
public:
    struct Frame {
        int switches;
        float cover;  // the fade's range; -1 when the scene has no fade (yet)
    };

    void OnSceneUnloaded() override { ++switches_; }
    void Render() override {
        const Fade* fade = Fade::instance.get();
        const IFade* cover = fade ? fade->fade() : nullptr;
        frames.push_back({switches_, cover ? cover->Range() : -1});
    }
    int switches() const { return switches_; }

    std::vector<Frame> frames;

private:
    int switches_ = 0;
};

class ResultFlowTest : public testing::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        probe = &engine->AddSystem<FadeProbe>();
    }

    // Steps until the scene has been switched (at most `seconds`); true when it was.
    bool StepUntilSceneSwitch(float seconds = 5) {
        const int before = probe->switches();
        for (int frame = 0; frame < seconds * 60 && probe->switches() == before; ++frame) engine->Step();
        return probe->switches() != before;
    }

    FadeProbe* probe = nullptr;
};

TEST_F(ResultFlowTest, AWonLevelPaysItsCoinsAndNextLoadsTheNextLevelUnderTheFade) {
    const ReplayFile replay = Replay("01.solution.json");
    ASSERT_EQ(replay.expect, "win");
    OpenLevel(replay);
    PlayUntilResultScreen(replay);
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win.gameObject().activeInHierarchy()) << "the win screen, not the lose screen";
    StepSeconds(2.5f);  // the panel pops in and the coins fly
    MaybeSave("e2e_win");

    // Won within 40 s with every arrow on a pin: the level's 250 and both bonuses.
    EXPECT_TRUE(PlayerData::complete_level_40s);
    EXPECT_TRUE(PlayerData::all_arrow_to_nail);
    EXPECT_EQ(PlayerData::gold, 250 + 150 + 250);
    EXPECT_EQ(win.coin_win_level->text, "+250");
    EXPECT_EQ(win.coin_40s->text, "+150");
    EXPECT_EQ(win.coin_full_nail->text, "+250");
    EXPECT_EQ(win.coin_plus->text, "+650");
    EXPECT_EQ(win.gold->text, "650");

    Tap(ButtonOf(win, "Next"));
    EXPECT_EQ(PlayerData::level_current_save_people, 2) << "the frontier moved on";
    EXPECT_EQ(PlayerData::level_select_save_people, 2);
    const std::size_t pressed = probe->frames.size();
    ASSERT_TRUE(StepUntilSceneSwitch());
    engine->Step();  // the next level's first frame

    // The old scene was fully covered in its last frame, and the new one starts covered.
    const std::vector<FadeProbe::Frame>& frames = probe->frames;
    std::size_t first = pressed;
    while (first < frames.size() && frames[first].switches == frames[pressed].switches) ++first;
    ASSERT_LT(first, frames.size());
    EXPECT_LT(frames[pressed].cover, 0.5f) << "the fade was still open when Next was pressed";
    EXPECT_GE(frames[first - 1].cover, 0.999f) << "the last frame of the won level";
    EXPECT_GE(frames[first].cover, 0.95f) << "the first frame of the next level";

    EXPECT_EQ(engine->scenes().GetActiveScene().name(), kSavePeopleScene);
    EXPECT_EQ(LevelTitle(), "LEVEL 2");
    const LevelReport* report = LevelReport::Find();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->levelOutcome().ended());
    EXPECT_FALSE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Fade::instance->fade()->Range(), 0) << "and then uncovers";
    EXPECT_EQ(PlayerData::gold, 650) << "the next level pays nothing by itself";
}

// A win at the frontier is kept when the player leaves by Menu: the next level is unlocked and
// saved, and a restart of the game still has it.
TEST_F(ResultFlowTest, AWinLeftByMenuKeepsTheNextLevelUnlockedAcrossARestart) {
    // The process in the name: other checkouts on the machine run the same test at the same time.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-e2e-win-menu-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path profile = folder / "profile.db";
    Prefs::Open(profile);
    QNAD::SetConsent(false);
    const ReplayFile replay = Replay("01.solution.json");
    OpenLevel(replay);
    PlayUntilResultScreen(replay);
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win.gameObject().activeInHierarchy());
    StepSeconds(1.5f);
    Tap(ButtonOf(win, "Menu"));
    StepUntilSceneSwitch(1);  // the menu loads at once (or under a fade)
    EXPECT_EQ(engine->scenes().GetActiveScene().name(), LevelFlow::kMenuScene);
    EXPECT_EQ(PlayerData::level_current_save_people, 2) << "the next level is open on the map";

    // The game is closed and started again on the same profile.
    engine.reset();
    PlayerData::ResetPlayState();
    Prefs::OpenInMemory();
    Prefs::Open(profile);
    EXPECT_EQ(PlayerData::level_current_save_people, 2) << "and stays open";
    Prefs::OpenInMemory();
    std::filesystem::remove_all(folder);
}

TEST_F(ResultFlowTest, ALostLevelPaysNothingAndRetryPlaysItAgain) {
    const ReplayFile lose = Replay("01.lose.json");
    ASSERT_TRUE(lose.expect.starts_with("lose"));
    OpenLevel(lose);
    PlayUntilResultScreen(lose);
    UILoseGame& screen = *Scene::FindObjectOfType<UILoseGame>(true);
    ASSERT_TRUE(screen.gameObject().activeInHierarchy()) << "the lose screen, not the win screen";
    StepSeconds(1.5f);
    MaybeSave("e2e_lose");
    EXPECT_EQ(PlayerData::gold, 0);
    EXPECT_EQ(screen.gold->text, "0");

    Tap(ButtonOf(screen, "Retry"));
    ASSERT_TRUE(StepUntilSceneSwitch(1)) << "Retry reloads at once";
    engine->Step();
    EXPECT_EQ(engine->scenes().GetActiveScene().name(), kSavePeopleScene);
    EXPECT_EQ(LevelTitle(), "LEVEL 1");
    EXPECT_EQ(PlayerData::level_select_save_people, 1);
    EXPECT_EQ(PlayerData::level_current_save_people, 1) << "a loss moves nothing on";
    const LevelReport* report = LevelReport::Find();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->levelOutcome().ended());
    EXPECT_LT(report->levelTime(), 0.2f) << "the level starts over";
    EXPECT_FALSE(Scene::FindObjectOfType<UILoseGame>(true)->gameObject().activeInHierarchy());

    // The reloaded level is whole again: its solution wins it.
    const ReplayFile solution = Replay("01.solution.json");
    Random::InitState(solution.seed);
    PlayUntilResultScreen(solution);
    EXPECT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
}

// The question is the start screen's: a level opened straight away at the first start (from the
// command line) plays with nothing over it, and the question stays open for the menu.
TEST_F(ResultFlowTest, ALevelOpenedAtTheFirstStartHasNoConsentCard) {
    Prefs::OpenInMemory();  // a fresh install: no answer yet
    const ReplayFile replay = Replay("01.solution.json");
    OpenLevel(replay);
    engine->RunFrames(30);
    EXPECT_EQ(Scene::FindObjectOfType<UIAdConsent>(true), nullptr);
    PlayUntilResultScreen(replay);
    EXPECT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
    EXPECT_FALSE(QNAD::HasConsentAnswer());
}

}  // namespace
}  // namespace velmora
