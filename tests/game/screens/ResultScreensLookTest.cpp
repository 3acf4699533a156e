// The result screens as the player sees them, drawn offscreen over a stand-in level.
// Set VELMORA_UI_SCREENSHOT=folder to keep the frames as PNG files and look at them.
#include "game/screens/ResultScreens.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/screens/StandInLevelFixture.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora {
namespace {

class ResultScreensLookTest : public testing_ui::StandInLevelLook {};

TEST_F(ResultScreensLookTest, WinScreen) {
    const Color sky = At({-900, 500});
    PlayerData::gold = 1000;
    PlayerData::diamond = 12;
    PlayerData::complete_level_40s = true;
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    win.gameObject().SetActive(true);
    // Long frames: drawing is what costs here, and the screens only need the time to pass.
    engine.Step(0.55);  // the panel and the next button have popped in
    engine.Step(0.1);   // the coin burst starts
    engine.Step(0.3);
    MaybeSave("win_burst");
    engine.Step(1.5);  // every coin has landed
    engine.Step(0.3);
    MaybeSave("win");
    EXPECT_LT(Brightness(At({-900, 500})), Brightness(sky) * 0.5f) << "the level is dimmed behind the screen";
    const Color card = At({-380, -60});
    EXPECT_GT(card.r, 0.85f);
    EXPECT_GT(card.g, 0.8f) << "the cream panel";
}

TEST_F(ResultScreensLookTest, LoseScreen) {
    PlayerData::gold = 1340;
    PlayerData::diamond = 3;
    Scene::FindObjectOfType<UILoseGame>(true)->gameObject().SetActive(true);
    engine.Step(0.55);
    engine.Step(0.4);
    MaybeSave("lose");
    const Color card = At({-370, -100});
    EXPECT_GT(card.r, 0.85f);
}

TEST_F(ResultScreensLookTest, ToastOverTheWinScreen) {
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    win.gameObject().SetActive(true);
    engine.Step(0.55);
    engine.Step(2);
    win.StartSequence(win.ui_popup->Popup("Watch reward video 3 times"));
    engine.Step(0.45);
    MaybeSave("toast");
    const Color notice = At({470, 410});  // right of the text
    EXPECT_LT(Brightness(notice), 0.3f) << "the dark notice";
    EXPECT_GT(notice.b, notice.r);
}

}  // namespace
}  // namespace velmora
