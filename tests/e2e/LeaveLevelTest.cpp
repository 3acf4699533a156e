// Leaving a level: Home or Esc while it is played asks on the "Leave the level?" card, with the
// level paused under it; leaving, or Back from a result screen, opens the menu on that mode's
// campaign map at the page of the level just played.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameplayFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/ui/ButtonBack.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UILeaveLevel.hpp"
#include "game/ui/UIRootGame.hpp"

namespace velmora {
namespace {

class LeaveLevelTest : public testing::GameplayTest {
protected:
    bool WaitForScene(const std::string& name, float seconds = 3) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (engine->scenes().GetActiveScene().name() == name) return true;
            engine->Step();
        }
        return engine->scenes().GetActiveScene().name() == name;
    }
    static UILeaveLevel& Card() { return *Scene::FindObjectOfType<UILeaveLevel>(true); }
    // A button of the card, once it has popped in.
    Button& CardButton(const char* name) {
        StepSeconds(0.5f);
        for (Button* button : Card().gameObject().GetComponentsInChildren<Button>()) {
            if (button->gameObject().name() == name) return *button;
        }
        ADD_FAILURE() << "no button " << name;
        return *Card().gameObject().GetComponentsInChildren<Button>().front();
    }
    void AskToLeave(bool byKey) {
        if (byKey) {
            UIBackKey::Press();
            engine->Step();
        } else {
            Tap(*Scene::FindObjectOfType<ButtonBack>());
        }
    }
    // The menu has opened on the mode's map, at the page of `level`.
    void ExpectMapAtLevel(PlayerData::MODE_GAME mode, int level) {
        ASSERT_TRUE(WaitForScene("menu"));
        engine->Step();
        UIRootGame& root = *UIRootGame::instance;
        ASSERT_TRUE(root.campain->activeInHierarchy()) << "the mode's map, not the start screen";
        EXPECT_FALSE(root.star_game->activeInHierarchy());
        const UICampain& map = *root.campain->GetComponent<UICampain>();
        EXPECT_EQ(map.mode->text, UICampain::ModeTitleOf(mode));
        EXPECT_EQ(map.page(), map.PageOfLevel(level));
    }
};

TEST_F(LeaveLevelTest, HomeAndEscAskWithTheLevelPausedAndLeavingOpensTheModesMapAtItsPage) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "Home");
        const ReplayFile replay = Replay("get_gold/10.solution.json");
        OpenLevel(replay);
        StepSeconds(1);
        const LevelReport& level = *LevelReport::Find();

        AskToLeave(byKey);
        ASSERT_TRUE(Card().gameObject().activeInHierarchy()) << "the card asks first";
        EXPECT_TRUE(Time::IsPausedBy("leave card"));
        const float pausedAt = level.levelTime();
        StepSeconds(1);
        EXPECT_FLOAT_EQ(level.levelTime(), pausedAt) << "the level stands still under the card";
        EXPECT_EQ(engine->scenes().GetActiveScene().name(), "gameplay_getgold");

        // Stay (Esc on the card stays too): the level plays on.
        if (byKey) {
            UIBackKey::Press();
            engine->Step();
        } else {
            Tap(CardButton("Stay"));
        }
        EXPECT_FALSE(Card().gameObject().activeInHierarchy());
        EXPECT_FALSE(Time::isPaused());
        StepSeconds(0.5f);
        EXPECT_GT(level.levelTime(), pausedAt);

        AskToLeave(byKey);
        Tap(CardButton("Leave"));
        ExpectMapAtLevel(PlayerData::MODE_GAME::GET_GOLD, 10);
        EXPECT_FALSE(Time::isPaused()) << "the menu is not left paused";
    }
}

TEST_F(LeaveLevelTest, BackFromAResultScreenOpensTheModesMapAtThePageOfTheLevel) {
    struct Case {
        const char* replay;
        const char* button;
    };
    for (const Case& c : {Case{"get_gold/09.lose.json", "Menu"}, Case{"get_gold/11.solution.json", "Menu"},
                          Case{"save_people/02.solution.json", "Menu"}}) {
        SCOPED_TRACE(c.replay);
        const ReplayFile replay = Replay(c.replay);
        OpenLevel(replay);
        PlayUntilResultScreen(replay);
        StepSeconds(1.5f);
        const bool won = replay.expect == "win";
        const Component& screen = won ? static_cast<const Component&>(*Scene::FindObjectOfType<UIWinGame>(true))
                                      : static_cast<const Component&>(*Scene::FindObjectOfType<UILoseGame>(true));
        Tap(ButtonOf(screen, c.button));
        ExpectMapAtLevel(replay.mode, replay.levelNumber);
    }
}

}  // namespace
}  // namespace velmora
