/*
 * Puts an advertisement over a small game screen in a headless window and checks who receives
 * clicks and Esc, when the ad may be closed and when its reward is paid. The fixture builds the
 * engine, the renderer, the UI events and a game button under the ad. Show presents an ad and
 * ClickAt sends a click; both run one frame, so each of them also moves the ad's countdown on. The
 * results are read from three counters, which the ad's handlers and the game button raise.
 */
#include "game/services/AdOverlayScreen.hpp"
#include "engine/ui/UIBackKey.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/UI.hpp"

namespace velmora {
namespace {

class AdOverlayScreenTest : public testing::Test {
protected:
    AdOverlayScreenTest() {
        // Input is shared by the whole program, so events left by one test would reach the next;
        // the destructor clears it again for the same reason.
        Input::Clear();
        std::string error;
        WindowOptions options;
        options.headless = true;
        auto window = Window::Create(options, error);
        EXPECT_TRUE(window) << error;
        // The window passes to the render system and that system to the engine. The pointers kept
        // here only borrow them and are valid as long as the engine lives.
        render = &engine.AddSystem<RenderSystem>(std::move(window));
        events = &engine.AddSystem<UIEventSystem>();
        GameObject& cameraObject = engine.scenes().GetActiveScene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(120, 170, 90);
        // A screen of the game under the ad, with a button where the ad's card will be.
        Canvas& gameCanvas = UIFactory::CreateCanvas(engine.scenes().GetActiveScene(), "Game UI", 10);
        Button& play = UIFactory::CreateButton(gameCanvas.gameObject(), "Play", "Play", {400, 140});
        play.onClick.Subscribe([this] { ++gameClicks; });
    }
    ~AdOverlayScreenTest() override { Input::Clear(); }

    // The first handler counts rewards and the second counts closes. The overlay is shared with
    // the screen, so a test can go on asking it for its state. The frame run here lets the canvas
    // appear before the caller looks for it.
    std::shared_ptr<AdOverlay> Show(AdKind kind, float seconds) {
        auto overlay = std::make_shared<AdOverlay>(
            kind, seconds, AdOverlay::Handlers{[this] { ++rewards; }, [this] { ++closes; }});
        screen.Present(overlay);
        engine.Step();
        return overlay;
    }
    // Press and release are queued together and handled in one frame. The point is in canvas units
    // from the centre, so {0, 0} lands on the Play button when no ad covers it.
    void ClickAt(Vector2 canvasPoint) {
        const Vector2 at = Canvas::CanvasToScreen(canvasPoint);
        Input::PushPointer({PointerEvent::Type::Down, 0, at});
        Input::PushPointer({PointerEvent::Type::Up, 0, at});
        engine.Step();
    }
    // Looks the canvas up afresh on each call, by its object's name, and gives null when no ad is
    // up. A pointer kept from before the close could outlive its canvas.
    Canvas* OverlayCanvas() const {
        for (Canvas* canvas : Scene::FindObjectsOfType<Canvas>()) {
            if (canvas->gameObject().name() == "Advertisement") return canvas;
        }
        return nullptr;
    }
    // Set VELMORA_UI_SCREENSHOT=folder to look at the overlay.
    void MaybeSave(const std::string& name) {
        if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) render->SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }

    // This is (486, 276), 64 units in from two edges of a 1100 x 680 card centred on the canvas.
    // If the card's layout changes, this has to follow, or the clicks miss the button.
    static constexpr Vector2 kClose{1100.0f / 2 - 64, 680.0f / 2 - 64};

    Engine engine;
    RenderSystem* render = nullptr;
    UIEventSystem* events = nullptr;
    AdOverlayScreen screen;
    int rewards = 0;
    int closes = 0;
    int gameClicks = 0;
};

TEST_F(AdOverlayScreenTest, InterstitialCoversTheGameAndClosesOnlyAfterItsCountdown) {
    // Short countdowns: every frame here is drawn in full.
    auto overlay = Show(AdKind::Interstitial, 0.2f);
    ASSERT_NE(OverlayCanvas(), nullptr);
    // Objects in the persistent scene stay when another scene is loaded, so a scene change cannot
    // take the ad away.
    EXPECT_EQ(&OverlayCanvas()->gameObject().scene(), &engine.scenes().persistentScene());
    MaybeSave("ad-interstitial");

    ClickAt({0, 0});
    EXPECT_EQ(gameClicks, 0) << "the game under the ad gets no click";
    ClickAt(kClose);
    EXPECT_EQ(closes, 0) << "no close button during the countdown";

    // Show and the two clicks have run three frames, so these twelve end on the fifteenth, past
    // the countdown. The refused click came on the third.
    engine.RunFrames(12);
    EXPECT_TRUE(overlay->canClose());
    MaybeSave("ad-interstitial-closable");
    ClickAt(kClose);
    EXPECT_EQ(closes, 1);
    engine.Step();
    EXPECT_EQ(OverlayCanvas(), nullptr) << "the overlay is gone";
    ClickAt({0, 0});
    EXPECT_EQ(gameClicks, 1) << "and the game takes clicks again";
}

// Esc over the ad acts as its close button and only as that: nothing under the ad hears it.
TEST_F(AdOverlayScreenTest, EscClosesTheAdOnceItMayBeClosed) {
    int backUnder = 0;
    auto& under = engine.scenes().GetActiveScene().CreateObject("Screen under the ad").AddComponent<UIBackKey>();
    under.onBack.Subscribe([&backUnder] { ++backUnder; });
    auto overlay = Show(AdKind::Interstitial, 0.2f);
    UIBackKey::Press();
    engine.Step();
    EXPECT_EQ(closes, 0) << "not during the countdown";
    engine.RunFrames(12);
    UIBackKey::Press();
    engine.Step();
    EXPECT_EQ(closes, 1);
    // Both presses count here: the ad also swallowed the one that came too early to close it.
    EXPECT_EQ(backUnder, 0);
    engine.Step();
    // No frame is needed before the check, because the press reaches its listeners within the
    // call.
    UIBackKey::Press();
    EXPECT_EQ(backUnder, 1) << "with the ad gone, Esc is the screen's again";
}

TEST_F(AdOverlayScreenTest, RewardedVideoPaysWhenWatchedAndNotWhenClosedEarly) {
    Show(AdKind::RewardedVideo, 0.2f);
    // Seven frames with the one in Show, too few to earn the reward, yet a rewarded video may be
    // closed this early, unlike an interstitial.
    engine.RunFrames(6);
    ClickAt(kClose);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);

    auto watched = Show(AdKind::RewardedVideo, 0.2f);
    engine.RunFrames(12);
    EXPECT_TRUE(watched->rewardEarned());
    // The reward is paid when the countdown ends, while the ad is still up. The close further down
    // must not pay it a second time.
    EXPECT_EQ(rewards, 1);
    MaybeSave("ad-rewarded-earned");
    ClickAt(kClose);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace velmora
