// The menu scene as the game opens it: the splash gives way to the start screen, whose buttons
// lead to each of the root's six screens and back, Esc backs out of every screen and card, and
// the root's pop-up shows the play clock's notices.
#include "game/ui/UIRootGame.hpp"

#include <gtest/gtest.h>

#include "engine/ui/UI.hpp"
#include "game/core/GameData.hpp"
#include "game/ui/FadeScreen.hpp"
#include "game/ui/UIAdConsent.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/ui/UILoader.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIStartGame.hpp"
#include "game/ui/MenuFixture.hpp"

namespace velmora {
namespace {

class UIRootGameTest : public testing_ui::MenuFixture {};

TEST_F(UIRootGameTest, TheSplashWithItsLoadingBarGivesWayToTheStartScreen) {
    engine->scenes().LoadSceneNow("menu");
    engine->Step();
    ASSERT_TRUE(UIRootGame::instance);
    FadeScreen* splash = FadeScreen::instance.get();
    ASSERT_NE(splash, nullptr);
    const UILoader& loader = *Scene::FindObjectOfType<UILoader>();
    EXPECT_FALSE(Showing(Root().star_game));
    EXPECT_EQ(loader.percent->text, "50%");
    EXPECT_FLOAT_EQ(loader.load->fillAmount, 0.5f);

    StepSeconds(1.6f);
    EXPECT_EQ(loader.percent->text, "100%") << "a full bar reads 100%";
    EXPECT_FLOAT_EQ(loader.load->fillAmount, 1);

    StepSeconds(1.5f);
    EXPECT_TRUE(Showing(Root().star_game));
    EXPECT_FALSE(splash->gameObject().activeInHierarchy());
    for (const Ref<GameObject>* other : {&Root().campain, &Root().mission, &Root().achivement, &Root().shop, &Root().setting}) {
        EXPECT_FALSE(Showing(*other));
    }
}

// Back from a level, the menu opens on its start screen at once.
TEST_F(UIRootGameTest, ASecondOpeningHasNoSplash) {
    OpenMenu();
    engine->scenes().LoadSceneNow("menu");
    engine->Step();
    EXPECT_TRUE(Showing(Root().star_game));
    EXPECT_EQ(Scene::FindObjectOfType<FadeScreen>(true), nullptr);
}

// Each button of the start screen opens its screen in place of the start screen (the settings
// over it), and that screen's way back returns to the start screen.
TEST_F(UIRootGameTest, EveryButtonOfTheStartScreenOpensItsScreenAndComesBack) {
    OpenMenu();
    struct Case {
        const char* button;
        Ref<GameObject> UIRootGame::*screen;
        const char* back;  // the button that leads back
        bool startStays;
    };
    for (const Case c : {Case{"SavePeople", &UIRootGame::campain, "Back", false},
                         Case{"GetGold", &UIRootGame::campain, "Back", false},
                         Case{"KillEnemy", &UIRootGame::campain, "Back", false},
                         Case{"Daily", &UIRootGame::mission, "Back", false},
                         Case{"Achivement", &UIRootGame::achivement, "Back", false},
                         Case{"Shop", &UIRootGame::shop, "Back", false},
                         Case{"Gold", &UIRootGame::shop, "Back", false},
                         Case{"Diamond", &UIRootGame::shop, "Back", false},
                         Case{"Setting", &UIRootGame::setting, "Close", true}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button, Root().star_game);
        StepSeconds(0.5f);  // its entrance
        const Ref<GameObject>& screen = Root().*(c.screen);
        EXPECT_TRUE(Showing(screen));
        EXPECT_EQ(Showing(Root().star_game), c.startStays);
        Tap(c.back, screen);
        EXPECT_FALSE(Showing(screen));
        EXPECT_TRUE(Showing(Root().star_game));
        StepSeconds(1.5f);  // the start screen's entrance
    }
}

TEST_F(UIRootGameTest, TheModeButtonsSetTheModeOfTheMap) {
    OpenMenu();
    struct Case {
        const char* button;
        PlayerData::MODE_GAME mode;
    };
    for (const Case c : {Case{"SavePeople", PlayerData::MODE_GAME::SAVE_PEOPLE}, Case{"GetGold", PlayerData::MODE_GAME::GET_GOLD},
                         Case{"KillEnemy", PlayerData::MODE_GAME::KILL_ENEMY}}) {
        SCOPED_TRACE(c.button);
        Tap(c.button, Root().star_game);
        EXPECT_EQ(PlayerData::mode, c.mode);
        EXPECT_TRUE(Showing(Root().campain));
        PressBack();
        StepSeconds(1.5f);
    }
}

// Esc is each screen's way back; on the start screen it asks whether to quit, and in a card it
// is the card's cancel.
TEST_F(UIRootGameTest, EscBacksOutOfEveryScreenAndCard) {
    OpenMenu();
    for (const char* button : {"SavePeople", "Daily", "Achivement", "Shop", "Setting"}) {
        SCOPED_TRACE(button);
        Tap(button, Root().star_game);
        ASSERT_NE(UIBackKey::Top(), nullptr);
        EXPECT_NE(&UIBackKey::Top()->gameObject(), Root().star_game.get()) << "the screen on top takes Esc";
        PressBack();
        EXPECT_TRUE(Showing(Root().star_game));
        for (const Ref<GameObject>* other : {&Root().campain, &Root().mission, &Root().achivement, &Root().shop, &Root().setting}) {
            EXPECT_FALSE(Showing(*other));
        }
    }

    GameObject* quit = Root().star_game->GetComponent<UIStartGame>()->quit.get();
    ASSERT_NE(quit, nullptr);
    PressBack();
    EXPECT_TRUE(quit->activeInHierarchy()) << "on the start screen Esc asks first";
    EXPECT_TRUE(Showing(Root().star_game));
    PressBack();
    EXPECT_FALSE(quit->activeInHierarchy()) << "and Esc in the card stays";
    EXPECT_FALSE(engine->quitRequested());

    PressBack();
    Tap("Quit", quit);
    EXPECT_TRUE(engine->quitRequested());
}

// At the first start the consent card is on the start screen; Esc there is "ask me later": no
// answer is stored, the card goes for this run (a mode then opens its map), and it comes back at
// the next launch.
TEST_F(UIRootGameTest, EscInTheConsentCardAsksAgainAtTheNextLaunch) {
    Prefs::OpenInMemory();  // a fresh install
    OpenMenu();
    StepSeconds(1);  // the question comes once the start screen is in
    UIAdConsent* consent = Scene::FindObjectOfType<UIAdConsent>();
    ASSERT_NE(consent, nullptr);
    PressBack();
    EXPECT_FALSE(QNAD::HasConsentAnswer()) << "nothing was answered";
    EXPECT_FALSE(QNAD::ConsentGranted());
    EXPECT_FALSE(consent->gameObject().activeInHierarchy());
    EXPECT_TRUE(Showing(Root().star_game));
    EXPECT_EQ(Root().star_game->GetComponent<UIStartGame>()->quit->activeSelf(), false) << "one press, one step back";
    Tap("SavePeople", Root().star_game);
    EXPECT_TRUE(Showing(Root().campain)) << "not asked again in this run";
    EXPECT_FALSE(consent->gameObject().activeInHierarchy());

    PlayerData::ResetPlayState();  // the next launch
    OpenMenu();
    StepSeconds(1);
    UIAdConsent* again = Scene::FindObjectOfType<UIAdConsent>();
    ASSERT_NE(again, nullptr) << "the question is back until it is answered";
    EXPECT_TRUE(again->gameObject().activeInHierarchy());
}

// A mode tapped before the question came up brings the question, not the map.
TEST_F(UIRootGameTest, AtTheFirstStartNoModeOpensBeforeTheQuestion) {
    Prefs::OpenInMemory();  // a fresh install
    OpenMenu();
    Tap("SavePeople", Root().star_game);
    EXPECT_FALSE(Showing(Root().campain));
    UIAdConsent* consent = Scene::FindObjectOfType<UIAdConsent>();
    ASSERT_NE(consent, nullptr);
    StepSeconds(1);
    Tap(consent->allowButton->gameObject());
    Tap("SavePeople", Root().star_game);
    EXPECT_TRUE(Showing(Root().campain));
}

TEST_F(UIRootGameTest, TheShopOpensOverEveryOtherScreen) {
    OpenMenu();
    Tap("SavePeople", Root().star_game);
    ASSERT_TRUE(Showing(Root().campain));
    Root().ToShopGame(1);
    EXPECT_TRUE(Showing(Root().shop));
    for (const Ref<GameObject>* other : {&Root().campain, &Root().mission, &Root().achivement, &Root().star_game}) {
        EXPECT_FALSE(Showing(*other));
    }
}

TEST_F(UIRootGameTest, ThePlayClocksNoticeShowsInTheMenusToast) {
    OpenMenu();
    ASSERT_TRUE(GameData::menuPopup);
    GameData::menuPopup("Online 5 minutes");
    engine->Step();
    ASSERT_TRUE(Root().ui_popup);
    EXPECT_TRUE(Root().ui_popup->gameObject().activeInHierarchy());
    EXPECT_EQ(Root().ui_popup->label->text, "Online 5 minutes");

    engine->scenes().LoadSceneNow("gameplay_savepeople");
    EXPECT_FALSE(GameData::menuPopup) << "no menu, no pop-up";
}

}  // namespace
}  // namespace velmora
