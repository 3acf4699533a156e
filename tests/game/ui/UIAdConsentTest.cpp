// The ad-consent question: asked at the first start on the start screen, answered once with a tap,
// the answer stored and given to the second ad network; no answer is not consent.
#include "game/ui/UIAdConsent.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/ui/ConsentPanel.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/ServicesFixture.hpp"

namespace velmora {
namespace {

class UIAdConsentTest : public testing_services::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        PlayerData::ResetPlayState();
        events = &engine->AddSystem<UIEventSystem>();
        engine->AddSystem<TweenSystem>();
        InstallAds();
        RegisterGameScenes(engine->scenes());
        engine->scenes().Register("elsewhere", 50, [](Scene& scene) { UIFactory::CreateCanvas(scene, "Canvas"); });
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        PlayerData::ResetPlayState();
        Input::Clear();
    }

    // Starts the game at the menu and lets the splash go and the card pop in.
    void OpenMenu() {
        engine->scenes().LoadSceneNow("menu");
        engine->RunFrames(300);
        if (ads) ads->WaitIdle();
    }

    static UIAdConsent* ShownPanel() {
        UIAdConsent* panel = Scene::FindObjectOfType<UIAdConsent>(true);
        return panel && panel->gameObject().activeInHierarchy() ? panel : nullptr;
    }

    // A press and release at a screen point (origin bottom left), as a finger gives them.
    void Tap(Vector2 screen) {
        Input::PushPointer({PointerEvent::Type::Down, 0, screen});
        engine->Step();
        Input::PushPointer({PointerEvent::Type::Up, 0, screen});
        engine->Step();
    }
    static Vector2 ScreenCentreOf(const Component& element) {
        const RectTransform& rect = *element.GetComponent<RectTransform>();
        const Vector3 centre = rect.localToCanvasMatrix().Apply(Vector3{rect.rect().center().x, rect.rect().center().y, 0});
        return Canvas::CanvasToScreen({centre.x, centre.y});
    }

    UIEventSystem* events = nullptr;
};

TEST_F(UIAdConsentTest, TheFirstStartAsksOverTheMenu) {
    ASSERT_FALSE(QNAD::HasConsentAnswer());
    OpenMenu();
    UIAdConsent* panel = ShownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->allowButton);
    EXPECT_TRUE(panel->declineButton);
    EXPECT_NEAR(panel->tween_panel->transform().localScale().x, 1, 1e-4) << "the card has popped in";
    EXPECT_EQ(ads->secondNetworkConsent(), false) << "until the player answers, ads are not personalised";
}

// A modal card: it catches the pointer everywhere, and the game behind stands still until the
// player answers.
TEST_F(UIAdConsentTest, TheCardCatchesThePointerEverywhereAndPausesTheGameUntilAnswered) {
    OpenMenu();
    UIAdConsent* panel = ShownPanel();
    ASSERT_NE(panel, nullptr);
    const auto onPanel = [&](Vector2 screen) {
        GameObject* hit = events->Raycast(screen);
        return hit && hit->transform().IsChildOf(panel->transform());
    };
    EXPECT_TRUE(onPanel(ScreenCentreOf(*panel->tween_panel)));
    for (const Vector2 corner : {Vector2{20, 20}, Vector2{1900, 1060}, Vector2{20, 1060}, Vector2{1900, 20}}) {
        EXPECT_TRUE(onPanel(corner)) << corner.x << ", " << corner.y;
    }
    EXPECT_TRUE(Time::IsPausedBy("consent card"));
    panel->OnClickNoThanks();
    EXPECT_FALSE(Time::isPaused());
}

TEST_F(UIAdConsentTest, ATapOnEitherButtonStoresTheAnswerTellsTheNetworkAndHidesTheCard) {
    struct Case {
        const char* button;
        bool granted;
        int stored;
    };
    for (const Case c : {Case{"Allow", true, 1}, Case{"NoThanks", false, 0}}) {
        SCOPED_TRACE(c.button);
        Prefs::OpenInMemory();
        OpenMenu();
        UIAdConsent* panel = ShownPanel();
        ASSERT_NE(panel, nullptr);
        const Button& button = c.granted ? *panel->allowButton : *panel->declineButton;
        ASSERT_EQ(button.gameObject().name(), c.button);

        Tap(ScreenCentreOf(button));
        EXPECT_EQ(Prefs::Instance().GetInt("AdConsent", -1), c.stored);
        EXPECT_TRUE(QNAD::HasConsentAnswer());
        EXPECT_EQ(QNAD::ConsentGranted(), c.granted);
        EXPECT_EQ(ads->secondNetworkConsent(), c.granted);
        EXPECT_EQ(ShownPanel(), nullptr);
    }
}

// Answered once, never asked again: not over the menu when it opens again, nor on a later start.
TEST_F(UIAdConsentTest, ALaterStartShowsNothing) {
    OpenMenu();
    ShownPanel()->allowButton->Click();
    EXPECT_EQ(ShownPanel(), nullptr) << "the card goes with the answer";

    engine->scenes().LoadSceneNow("menu");
    engine->RunFrames(5);
    EXPECT_EQ(Scene::FindObjectOfType<UIAdConsent>(true), nullptr);

    // A new process on the same profile.
    engine.reset();
    PlatformServices::Clear();
    engine = std::make_unique<Engine>();
    InstallAds();
    RegisterGameScenes(engine->scenes());
    engine->scenes().LoadSceneNow("menu");
    engine->RunFrames(5);
    ads->WaitIdle();
    EXPECT_EQ(Scene::FindObjectOfType<UIAdConsent>(true), nullptr);
    EXPECT_EQ(ads->secondNetworkConsent(), true) << "the stored answer reaches the network at start-up";

    GameObject& canvas = UIFactory::CreateCanvas(engine->scenes().GetActiveScene(), "Canvas").gameObject();
    EXPECT_EQ(BuildAdConsentPanel(canvas), nullptr);
}

// Leaving the card unanswered is no consent, and the question is still open in the next scene.
TEST_F(UIAdConsentTest, NoAnswerIsNotGrantedAndTheQuestionStaysOpen) {
    OpenMenu();
    ASSERT_NE(ShownPanel(), nullptr);
    engine->scenes().LoadSceneNow("elsewhere");
    engine->RunFrames(5);
    EXPECT_FALSE(QNAD::HasConsentAnswer());
    EXPECT_FALSE(QNAD::ConsentGranted());
    EXPECT_EQ(ads->secondNetworkConsent(), false);
    EXPECT_EQ(Prefs::Instance().GetInt("AdConsent", -1), -1) << "nothing is stored for the player";

    GameObject& canvas = UIFactory::CreateCanvas(engine->scenes().GetActiveScene(), "Canvas").gameObject();
    UIAdConsent* again = BuildAdConsentPanel(canvas);
    ASSERT_NE(again, nullptr);
    engine->Step();
    EXPECT_TRUE(again->gameObject().activeInHierarchy());
}

// Two taps in one frame (both buttons, or one twice) answer once: the first one counts.
TEST_F(UIAdConsentTest, OnlyTheFirstTapAnswers) {
    OpenMenu();
    UIAdConsent& panel = *ShownPanel();
    panel.declineButton->Click();
    panel.allowButton->Click();
    EXPECT_EQ(Prefs::Instance().GetInt("AdConsent", -1), 0);
    EXPECT_EQ(ads->secondNetworkConsent(), false);
}

}  // namespace
}  // namespace velmora
