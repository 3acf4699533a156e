// What the player sees of the ad business, drawn offscreen over the real scenes: the consent
// card at the first start (on the start screen), and the desktop ad network's
// overlay in the middle of an interstitial's and a rewarded video's countdown.
// Set VELMORA_UI_SCREENSHOT=folder to keep the frames as PNG files and look at them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/services/AdOverlayScreen.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/UIAdConsent.hpp"

namespace velmora {
namespace {

class UIAdConsentLookTest : public testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        Input::Clear();
        // The windowed program's ad network: ads that always fill, shown by the on-screen overlay.
        AdSettings settings;
        settings.loadDelay = std::chrono::milliseconds(0);
        settings.seed = 1;
        ads = std::make_shared<DesktopAdNetwork>(settings, std::make_shared<AdOverlayScreen>());
        PlatformServices::SetAds(ads);

        EngineOptions options;
        options.headless = true;
        engine = std::make_unique<Engine>(options);
        PlatformOptions platform;
        platform.headless = true;
        ASSERT_TRUE(InstallPlatform(*engine, platform));
        render = engine->GetSystem<RenderSystem>();
        RegisterGameScenes(engine->scenes());
    }

    void TearDown() override {
        engine.reset();
        PlatformServices::Clear();
        Input::Clear();
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    void OpenLevel(int level) {
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        PlayerData::level_current_save_people = level;
        PlayerData::level_select_save_people = level;
        engine->scenes().LoadSceneNow(kSavePeopleScene);
        // Long frames: drawing is what costs here; the level only needs to settle.
        engine->Step(0.25);
        engine->Step(0.25);
        ads->WaitIdle();
        engine->Step(0.1);
        ads->WaitIdle();
    }

    // The drawn pixel under a canvas point (canvas centre at the origin, y up).
    Color At(Vector2 canvasPoint) const {
        return render->window().ReadPixel(static_cast<int>(std::floor(960 + canvasPoint.x)),
                                          static_cast<int>(std::floor(540 - canvasPoint.y)));
    }
    void MaybeSave(const std::string& name) {
        if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) {
            EXPECT_TRUE(render->SaveScreenshot(std::string(folder) + "/" + name + ".png"));
        }
    }
    static bool Cream(Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f; }

    static AdOverlayView* Overlay() { return Scene::FindObjectOfType<AdOverlayView>(); }

    std::shared_ptr<DesktopAdNetwork> ads;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
};

TEST_F(UIAdConsentLookTest, ConsentCardOverTheMenu) {
    engine->scenes().LoadSceneNow("menu");
    for (int frame = 0; frame < 50; ++frame) engine->Step(0.1);  // the splash, the screen's entrance, the card's

    MaybeSave("consent_menu");
    UIAdConsent* consent = Scene::FindObjectOfType<UIAdConsent>();
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(Cream(At({-100, -160}))) << "the card";
    const Color shaded = At({-900, -500});

    consent->declineButton->Click();
    engine->Step();
    const Color menu = At({-900, -500});
    EXPECT_LT(shaded.b, menu.b * 0.8f) << "the menu around the card is shaded";
    EXPECT_GT(shaded.b, menu.b * 0.4f) << "but still in sight";
    EXPECT_FALSE(Cream(At({-100, -160}))) << "the card is gone";
}

TEST_F(UIAdConsentLookTest, InterstitialInTheMiddleOfItsCountdown) {
    QNAD::SetConsent(false);
    QNAD::SetTimeShowAds(0);  // no pacing wait for the picture
    OpenLevel(1);
    ASSERT_TRUE(QNAD::instance);
    int closed = 0;
    QNAD::instance->ShowInterstitial(Action([&] { ++closed; }));
    ASSERT_NE(Overlay(), nullptr) << "an interstitial was loaded and shown";
    engine->Step(0.6);
    engine->Step(0.6);
    MaybeSave("ad_interstitial");
    AdOverlayView& view = *Overlay();
    EXPECT_EQ(view.countdownLabel->text, "You can close the ad in 2");
    EXPECT_FALSE(view.closeButton->gameObject().activeSelf()) << "no close button before the countdown is over";
    EXPECT_NEAR(view.countdownBar->fillAmount, 0.4f, 0.02f);
    const Color card = At({-400, 0});
    EXPECT_GT(card.b, card.r + 0.2f) << "the blue advertisement card";
    EXPECT_EQ(closed, 0);

    engine->Step(2);
    MaybeSave("ad_interstitial_closable");
    EXPECT_TRUE(view.closeButton->gameObject().activeSelf());
}

TEST_F(UIAdConsentLookTest, RewardedVideoInTheMiddleOfItsCountdown) {
    QNAD::SetConsent(false);
    OpenLevel(1);
    ASSERT_TRUE(QNAD::instance);
    ASSERT_TRUE(QNAD::instance->IsRewardedReady());
    ASSERT_TRUE(QNAD::instance->ShowRewarded({}, {}));
    engine->Step(1);
    engine->Step(1);
    MaybeSave("ad_rewarded");
    AdOverlayView& view = *Overlay();
    EXPECT_EQ(view.countdownLabel->text, "Reward in 3 s - closing now gives up the reward");
    EXPECT_TRUE(view.closeButton->gameObject().activeSelf()) << "a video can be closed at any time";
    EXPECT_NEAR(view.countdownBar->fillAmount, 0.4f, 0.02f);
}

}  // namespace
}  // namespace velmora
