// The campaign map: the swipe that snaps the strip of five pages, the locks from the profile,
// the one tap per level button and the load of the mode's gameplay scene, all driven by a
// finger through the real UI event system.
#include "game/ui/UICampain.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Input.hpp"
#include "engine/core/Paths.hpp"
#include "game/core/LevelStats.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/screens/ResultScreens.hpp"
#include "game/ui/LevelSelect.hpp"
#include "game/ui/MenuFixture.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {
namespace {

class UICampainTest : public testing_ui::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The save-people level as a plain scene, so a load can be counted.
        engine->scenes().Register("gameplay_savepeople", 1, [this](Scene& scene) {
            ++levelScenesBuilt;
            BuildFade(scene);
        });
    }

    // The start screen's mode button, then the map's entrance.
    UICampain& OpenMap(const char* modeButton = "SavePeople") {
        OpenMenu();
        Tap(modeButton, Root().star_game);
        StepSeconds(1);
        return *Root().campain->GetComponent<UICampain>();
    }
    static float StripX(const UICampain& map) { return map.rect_list_level->anchoredPosition().x; }
    static Vector2 StripMiddle() { return {960, 540 - 50}; }
    // The page each indicator shows: the one whose white slip is hidden.
    static int IndicatedPage(const UICampain& map) {
        int shown = -1;
        for (int i = 0; i < static_cast<int>(map.list_white_slip.size()); ++i) {
            if (!map.list_white_slip[i]->activeSelf()) {
                if (shown >= 0) return -2;
                shown = i;
            }
        }
        return shown;
    }

    void TearDown() override {
        if (!shippedData.empty()) {
            Paths::SetGameDataDir(shippedData);
            ForgetLevelCounts();
        }
        MenuFixture::TearDown();
    }

    // The shipped campaign has every level's file; the map is then opened over a copy of the
    // game's data whose save-people folder stops after `files` layouts, so the levels past them
    // have no file.
    void CutSavePeopleAfter(int files) {
        namespace fs = std::filesystem;
        shippedData = Paths::GameDataDir();
        const fs::path data = folder / "data";
        fs::copy(shippedData, data, fs::copy_options::recursive);
        for (int level = files + 1; level <= kCampaignLevels; ++level) {
            fs::remove(data / "levels" / "save_people" / ((level < 10 ? "0" : "") + std::to_string(level) + ".json"));
        }
        Paths::SetGameDataDir(data);
        ForgetLevelCounts();
    }

    int levelScenesBuilt = 0;
    std::filesystem::path shippedData;
};

TEST(UICampainSnap, TheSwipeRuleOfEachStretchOfTheStrip) {
    struct Case {
        float x, begin;
        std::optional<int> page;
    };
    for (const Case c : {
             Case{-300, -320, 0},     // dragged right past page 0
             Case{-330, -320, 1},     // a short swipe left from page 0
             Case{-1000, -1620, 0},   // back right from page 1
             Case{-1000, -1000, 1},   // ended where it began: counts as left
             Case{-1700, -1620, 2},   // a short swipe left from page 1
             Case{-3100, -1620, 3},   // past page 2: goes on from the page beyond
             Case{-3000, -3020, 1},   // a short swipe right from page 2
             Case{-4500, -4420, 4},
             Case{-5000, -5820, 3},
             Case{-6000, -5820, 4},   // past the last page
             Case{-320, -1000, std::nullopt},  // exactly on a page: nothing changes
             Case{-1620, -320, std::nullopt},
             Case{-5820, -5000, std::nullopt},
         }) {
        SCOPED_TRACE(testing::Message() << c.x << " from " << c.begin);
        EXPECT_EQ(UICampain::SnapPage(c.x, c.begin), c.page);
    }
}

TEST_F(UICampainTest, AFingersSwipeSnapsTheStripToAPage) {
    UICampain& map = OpenMap();
    ASSERT_EQ(map.page(), 0);
    EXPECT_EQ(IndicatedPage(map), 0);

    Swipe(StripMiddle(), StripMiddle() + Vector2{-60, 0});  // a short swipe left
    EXPECT_FLOAT_EQ(StripX(map), -1620);
    EXPECT_EQ(IndicatedPage(map), 1);

    Swipe(StripMiddle(), StripMiddle() + Vector2{-1480, 0});  // from page 1 to x = -3100
    EXPECT_FLOAT_EQ(StripX(map), -4420) << "page 3";
    EXPECT_EQ(IndicatedPage(map), 3);

    Swipe(StripMiddle(), StripMiddle() + Vector2{40, 0});
    EXPECT_FLOAT_EQ(StripX(map), -3020) << "a short swipe right: one page back";

    map.rect_list_level->SetAnchoredPosition({-320, UICampain::kStripY});
    Swipe(StripMiddle(), StripMiddle() + Vector2{80, 0});
    EXPECT_FLOAT_EQ(StripX(map), -320) << "nothing lies right of page 0";
}

TEST_F(UICampainTest, ReturningToTheMapPutsItBackOnPageZero) {
    UICampain& map = OpenMap();
    Swipe(StripMiddle(), StripMiddle() + Vector2{-60, 0});
    ASSERT_EQ(map.page(), 1);
    PressBack();
    Tap("SavePeople", Root().star_game);
    EXPECT_EQ(map.page(), 0);
    EXPECT_EQ(IndicatedPage(map), 0);
}

TEST_F(UICampainTest, LocksFollowThePersistedLevelOfTheMode) {
    PlayerData::level_current_save_people = 1;
    PlayerData::level_current_get_gold = 1;
    PlayerData::level_current_kill_enemy = 1;
    {
        UICampain& map = OpenMap();
        ASSERT_EQ(map.list_full_level.size(), 40u);
        EXPECT_FALSE(map.list_full_level[0]->isLock);
        EXPECT_EQ(map.list_full_level[0]->number->text, "1");
        EXPECT_FALSE(map.list_full_level[0]->keyImage->activeSelf());
        for (int i = 1; i < 40; ++i) {
            EXPECT_TRUE(map.list_full_level[i]->isLock) << "level " << i + 1;
            EXPECT_TRUE(map.list_full_level[i]->keyImage->activeSelf());
        }
        PressBack();
    }
    PlayerData::level_current_save_people = 5;
    Tap("SavePeople", Root().star_game);
    UICampain& map = *Root().campain->GetComponent<UICampain>();
    for (int level = 1; level <= 40; ++level) {
        const LevelSelect& button = *map.list_full_level[level - 1];
        EXPECT_EQ(button.isLock, level > 5) << "level " << level;
        if (level <= 5) {
            EXPECT_EQ(button.ID, level);
            EXPECT_EQ(button.number->text, std::to_string(level));
        }
    }
}

// A profile ahead of the levels in the game (a level number with no level file) shows the levels
// beyond the last file locked.
TEST_F(UICampainTest, ALevelWithoutItsFileStaysLocked) {
    constexpr int kFiles = 5;
    CutSavePeopleAfter(kFiles);
    PlayerData::level_current_save_people = 40;
    UICampain& map = OpenMap();
    const int files = LevelCount(PlayerData::MODE_GAME::SAVE_PEOPLE);
    ASSERT_EQ(files, kFiles);
    EXPECT_FALSE(map.list_full_level[files - 1]->isLock);
    EXPECT_TRUE(map.list_full_level[files]->isLock);
    EXPECT_FALSE(map.coming_soon->activeSelf());
}

TEST_F(UICampainTest, EachModeShowsItsNameAndBackground) {
    struct Case {
        const char* button;
        const char* title;
        int background;
    };
    OpenMenu();
    for (const Case c : {Case{"SavePeople", "Save Princess", 0}, Case{"GetGold", "Loot Treasure", 1},
                         Case{"KillEnemy", "The Hunt", 2}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button, Root().star_game);
        UICampain& map = *Root().campain->GetComponent<UICampain>();
        EXPECT_EQ(map.mode->text, c.title);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(map.list_bg_mode[i]->activeSelf(), i == c.background);
        StepSeconds(1);
        EXPECT_NEAR(map.rect_bg_mode->anchoredPosition().y, -142, 0.5f) << "the background has risen into place";
        PressBack();
        StepSeconds(1.5f);
    }
}

// The level loads once, however often the finger taps; it is selected for its mode and the
// mode counts as played today.
TEST_F(UICampainTest, ATapOnAnOpenLevelLoadsItOnceUnderTheFade) {
    PlayerData::level_current_save_people = 3;
    UICampain& map = OpenMap();
    Tap(map.list_full_level[1]->gameObject());
    Tap(map.list_full_level[1]->gameObject());
    Tap(map.list_full_level[2]->gameObject());  // another level, once the first has been asked for
    EXPECT_EQ(PlayerData::level_select_save_people, 2);
    EXPECT_EQ(static_cast<int>(PlayerData::mode1), 1);
    EXPECT_EQ(ActiveScene(), "menu") << "the load waits for the fade to cover the screen";
    StepSeconds(3);
    EXPECT_EQ(ActiveScene(), "gameplay_savepeople");
    EXPECT_EQ(levelScenesBuilt, 1);
    EXPECT_EQ(PlayerData::level_select_save_people, 2);
}

// A locked level answers every tap with the level that opens it, and loads nothing.
TEST_F(UICampainTest, EveryTapOnALockedLevelSaysWhichLevelOpensIt) {
    CutSavePeopleAfter(8);
    PlayerData::level_current_save_people = 3;
    UICampain& map = OpenMap();
    const int files = LevelCount(PlayerData::MODE_GAME::SAVE_PEOPLE);
    ASSERT_EQ(files, 8);
    struct Case {
        int level;
        std::string says;
    };
    for (const Case& c : {Case{4, "Win level 3 to open level 4"}, Case{6, "Win level 5 to open level 6"},
                          Case{files + 1, "Level " + std::to_string(files + 1) + " is coming soon!"}}) {
        SCOPED_TRACE(c.level);
        LevelSelect& locked = *map.list_full_level[static_cast<std::size_t>(c.level - 1)];
        ASSERT_TRUE(locked.isLock);
        map.GoToPage(map.PageOfLevel(c.level));
        for (int tap = 0; tap < 2; ++tap) {
            Root().ui_popup->label->SetText("");
            Tap(locked.gameObject());
            EXPECT_EQ(Root().ui_popup->label->text, c.says) << "tap " << tap + 1;
            EXPECT_FALSE(locked.isClicked);
        }
    }
    StepSeconds(2);
    EXPECT_EQ(ActiveScene(), "menu");
    EXPECT_EQ(levelScenesBuilt, 0);
}

TEST_F(UICampainTest, AWonLevelShowsItsBestStars) {
    using MODE = PlayerData::MODE_GAME;
    PlayerData::level_current_save_people = 5;
    level_stats::CountWin(MODE::SAVE_PEOPLE, 1, 30, 3);
    level_stats::CountWin(MODE::SAVE_PEOPLE, 2, 50, 1);
    level_stats::CountWin(MODE::SAVE_PEOPLE, 2, 60, 2);  // a better win later
    level_stats::CountWin(MODE::SAVE_PEOPLE, 3, 20, 2);
    level_stats::CountWin(MODE::SAVE_PEOPLE, 3, 20, 1);  // a worse one keeps the best
    level_stats::CountWin(MODE::GET_GOLD, 4, 20, 3);     // another mode's level 4
    UICampain& map = OpenMap();
    for (const auto& [level, stars] : {std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 2}, std::pair{4, 0}, std::pair{6, 0}}) {
        SCOPED_TRACE(level);
        const LevelSelect& button = *map.list_full_level[static_cast<std::size_t>(level - 1)];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(button.starSlots[i]->activeSelf(), stars > 0) << "star " << i + 1;
            EXPECT_EQ(button.stars[i]->activeSelf(), i < stars) << "star " << i + 1;
        }
    }
}

TEST_F(UICampainTest, ThePageDotsThePageKeysAndTheWheelTurnThePages) {
    UICampain& map = OpenMap();
    Tap("PageButton3", Root().campain.get());
    EXPECT_EQ(map.page(), 2);
    EXPECT_EQ(IndicatedPage(map), 2);
    struct Turn {
        int step;
        int page;
    };
    for (const Turn t : {Turn{1, 3}, Turn{1, 4}, Turn{1, 4}, Turn{-1, 3}, Turn{-1, 2}, Turn{-1, 1}, Turn{-1, 0}, Turn{-1, 0}}) {
        Input::OnPageTurn().Raise(t.step);  // as Page Down / Page Up and the wheel raise it
        EXPECT_EQ(map.page(), t.page);
        EXPECT_EQ(IndicatedPage(map), t.page);
    }
    Tap("PageButton5", Root().campain.get());
    EXPECT_EQ(map.page(), 4);
    PressBack();
    Input::OnPageTurn().Raise(-1);
    EXPECT_EQ(map.page(), 4) << "a hidden map turns no pages";
}

TEST_F(UICampainTest, TheMapOpensAtThePageOfTheModesSelectedLevel) {
    for (const auto& [level, page] : {std::pair{1, 0}, std::pair{8, 0}, std::pair{9, 1}, std::pair{20, 2}, std::pair{40, 4}}) {
        SCOPED_TRACE(level);
        PlayerData::level_select_save_people = level;
        UICampain& map = OpenMap();
        EXPECT_EQ(map.page(), page);
        EXPECT_EQ(IndicatedPage(map), page);
        PressBack();
    }
}

// A build without the get-gold scene: its map says the levels are coming, and a tap on one of
// its levels says so in a toast instead of loading nothing.
class UICampainWithoutAModeTest : public UICampainTest {
protected:
    void RegisterScenes() override {
        engine->scenes().Register(kMenuScene, kMenuSceneIndex, BuildMenuScene);
    }
};

TEST_F(UICampainWithoutAModeTest, AModeWithoutItsSceneSaysSo) {
    UICampain& map = OpenMap("GetGold");
    EXPECT_TRUE(map.coming_soon->activeInHierarchy());
    LevelSelect& first = *map.list_full_level[0];
    ASSERT_FALSE(first.isLock) << "get-gold has level files";
    Tap(first.gameObject());
    EXPECT_TRUE(Root().ui_popup->gameObject().activeInHierarchy());
    EXPECT_EQ(Root().ui_popup->label->text, "Loot Treasure is coming soon!");
    EXPECT_FALSE(first.isClicked) << "nothing was started, so the button stays ready";
    StepSeconds(2);
    EXPECT_EQ(ActiveScene(), "menu");

    PressBack();
    Tap("SavePeople", Root().star_game);
    EXPECT_FALSE(map.coming_soon->activeInHierarchy());
}

}  // namespace
}  // namespace velmora
