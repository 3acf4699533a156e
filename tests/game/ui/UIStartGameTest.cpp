// The start screen's entrance each time it shows (the title, the mode panel sliding in, the
// mode buttons turning in one after another and two of them rocking) and its remove-ads button.
#include "game/ui/UIStartGame.hpp"

#include <gtest/gtest.h>

#include "engine/tween/Tween.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/MenuFixture.hpp"

namespace velmora {
namespace {

class UIStartGameTest : public testing_ui::MenuFixture {
protected:
    UIStartGame& Start() { return *Root().star_game->GetComponent<UIStartGame>(); }
    static float TurnOf(const Ref<TweenRotation>& tween) { return tween->transform().localEulerAngles().x; }
    // Shows the start screen again, as coming back from the map does.
    void ShowAgain() {
        Tap("SavePeople", Root().star_game);
        StepSeconds(0.5f);
        PressBack();
    }
};

TEST_F(UIStartGameTest, TheEntranceTurnsTheModesInOneAfterAnotherAndRocksTwo) {
    OpenMenu();
    ShowAgain();
    UIStartGame& start = Start();
    EXPECT_FLOAT_EQ(start.rect_selection_list->anchoredPosition().x, -500);
    for (const Ref<TweenRotation>* tween : {&start.tween_rotation_savepeople, &start.tween_rotation_getgold, &start.tween_rotation_killenemy}) {
        EXPECT_FLOAT_EQ(TurnOf(*tween), 90) << "edge-on";
    }

    StepSeconds(0.3f);  // 0.3 s in: the first button turning, the others still edge-on
    EXPECT_LT(TurnOf(start.tween_rotation_savepeople), 89);
    EXPECT_FLOAT_EQ(TurnOf(start.tween_rotation_getgold), 90);
    EXPECT_FLOAT_EQ(TurnOf(start.tween_rotation_killenemy), 90);
    StepSeconds(0.2f);
    EXPECT_LT(TurnOf(start.tween_rotation_getgold), 89);
    EXPECT_FLOAT_EQ(TurnOf(start.tween_rotation_killenemy), 90);

    StepSeconds(1);
    EXPECT_NEAR(start.rect_selection_list->anchoredPosition().x, -100, 0.5f) << "the panel has slid in";
    EXPECT_NEAR(TurnOf(start.tween_rotation_getgold), 0, 1e-3f);
    EXPECT_EQ(start.tween_rotation_savepeople->style, TweenStyle::PingPong);
    EXPECT_EQ(start.tween_rotation_savepeople->from, (Vector3{0, 0, -1}));
    EXPECT_EQ(start.tween_rotation_killenemy->style, TweenStyle::PingPong);
    EXPECT_EQ(start.tween_rotation_killenemy->from, (Vector3{0, 0, 1}));
    EXPECT_EQ(start.tween_rotation_getgold->style, TweenStyle::Once) << "the get-gold button does not rock";
    EXPECT_TRUE(start.tween_rotation_getgold->finished());
}

// The rocking left the tweens in ping-pong; the next entrance still turns each button in once,
// and the panel is back at its start while the screen is away.
TEST_F(UIStartGameTest, EveryEntranceTurnsTheButtonsInOnce) {
    OpenMenu();
    Tap("SavePeople", Root().star_game);
    EXPECT_FLOAT_EQ(Start().rect_selection_list->anchoredPosition().x, -500);
    PressBack();
    UIStartGame& start = Start();
    StepSeconds(0.2f + 0.2f + 0.05f);  // the save-people turn is on its way
    EXPECT_EQ(start.tween_rotation_savepeople->style, TweenStyle::Once);
    StepSeconds(0.3f);
    EXPECT_NEAR(TurnOf(start.tween_rotation_savepeople), 0, 1e-3f) << "it turned in and stays facing the player";
}

TEST_F(UIStartGameTest, TheRemoveAdsButtonAsksTheStoreOnlyWhileAdsAreOn) {
    OpenMenu();
    {
        testing_services::LogCapture log(folder / "ads.log");
        Tap("RemoveAds", Root().star_game);
        EXPECT_NE(log.text().find("strSku : -------------- : velmora_game_no_ads"), std::string::npos);
        EXPECT_EQ(QNBridge::AllowShowAd(), 1) << "nothing bought, nothing changes";
    }
    QNBridge::SetAllowShowAd(0);
    testing_services::LogCapture log(folder / "no-ads.log");
    Tap("RemoveAds", Root().star_game);
    EXPECT_EQ(log.text().find("velmora_game_no_ads"), std::string::npos) << "with the ads already off it only clicks";
}

}  // namespace
}  // namespace velmora
