// The result screens as the player sees them, drawn offscreen over a stand-in level.
// Set VELMORA_UI_SCREENSHOT=folder to keep the frames as PNG files and look at them.
#include "game/screens/ResultScreens.hpp"

#include "game/scenes/GameScenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/Fade.hpp"
#include "game/ui/FadeImage.hpp"
#include "game/ui/FadeUI.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora {
namespace {

// A level's look without its game: sky, hills, ground and a pin.
void BuildStandInLevel(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(120, 190, 240);
    auto& art = scene.CreateObject("Level art").AddComponent<ShapeRenderer>();
    // Listed from back to front: sky, two hills, soil, grass, pin. The soil reaches up to y -20
    // and the grass runs from -22 to -19, hiding the seam, and the pin stands on the grass at -19.
    art.shapes = {
        Shape::MakeRectGradient(Rect{-60, -10, 120, 45}, Color::FromBytes(110, 180, 240), Color::FromBytes(190, 230, 250)),
        Shape::MakeEllipse({-30, -22}, {40, 18}, Color::FromBytes(120, 190, 110)),
        Shape::MakeEllipse({28, -24}, {44, 16}, Color::FromBytes(100, 170, 95)),
        Shape::MakeRect(Rect{-60, -32, 120, 12}, Color::FromBytes(130, 90, 60)),
        Shape::MakeRect(Rect{-60, -22, 120, 3}, Color::FromBytes(90, 160, 70)),
        Shape::MakeRect(Rect{-8, -19, 3, 22}, Color::FromBytes(240, 200, 60)),
    };
    GameObject& hud = UIFactory::CreateCanvas(scene, "Canvas").gameObject();
    BuildResultScreens(hud);
    BuildFade(scene);
}

// Draws real frames into a headless window and reads pixels back. At sees what the last step drew,
// so a change on screen needs a step before it can be checked.
class ResultScreensLookTest : public testing::Test {
protected:
    ResultScreensLookTest() {
        // Comes before the reset, so everything the tests store goes to memory and not to a
        // player's saved profile.
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        std::string error;
        WindowOptions options;
        options.headless = true;
        auto window = Window::Create(options, error);
        EXPECT_TRUE(window) << error;
        // The window moves into the render system and is reached through it from here on.
        render = &engine.AddSystem<RenderSystem>(std::move(window));
        engine.AddSystem<UIEventSystem>();
        engine.AddSystem<TweenSystem>();
        engine.scenes().Register("gameplay_savepeople", 1, BuildStandInLevel);
        engine.scenes().LoadSceneNow("gameplay_savepeople");
        // Draws the untouched level once, so a test can sample it before opening anything.
        engine.Step();
    }
    ~ResultScreensLookTest() override {
        // The player data is static and outlives the fixture, so gold or flags set by one test
        // would otherwise reach the next.
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    // The drawn pixel under a canvas point.
    Color At(Vector2 canvasPoint) const {
        // Canvas points start at the centre with y up, pixels at the top left with y down, on a
        // 1920 by 1080 frame: (-900, 500) becomes pixel (60, 40).
        return render->window().ReadPixel(static_cast<int>(std::floor(960 + canvasPoint.x)),
                                          static_cast<int>(std::floor(540 - canvasPoint.y)));
    }
    void MaybeSave(const std::string& name) {
        if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) {
            EXPECT_TRUE(render->SaveScreenshot(std::string(folder) + "/" + name + ".png"));
        }
    }
    // A plain mean of the three channels from 0 to 1, ignoring alpha.
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

    Engine engine;
    // Borrowed: the engine owns the system, so this pointer is valid only as long as the engine.
    RenderSystem* render = nullptr;
};

TEST_F(ResultScreensLookTest, WinScreen) {
    // Taken before the screen opens, so the dimming is judged against this level's own sky and not
    // a fixed value.
    const Color sky = At({-900, 500});
    // The amounts are set before the screen is switched on, so they are there when it opens.
    PlayerData::gold = 1000;
    PlayerData::diamond = 12;
    PlayerData::complete_level_40s = true;
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    win.gameObject().SetActive(true);
    // Long frames: drawing is what costs here, and the screens only need the time to pass.
    engine.Step(0.55);  // the panel and the next button have popped in
    engine.Step(0.1);   // the coin burst starts
    // Stops partway through the burst, so the saved picture shows coins in flight.
    engine.Step(0.3);
    MaybeSave("win_burst");
    engine.Step(1.5);  // every coin has landed
    engine.Step(0.3);
    MaybeSave("win");
    EXPECT_LT(Brightness(At({-900, 500})), Brightness(sky) * 0.5f) << "the level is dimmed behind the screen";
    const Color card = At({-380, -60});
    // The sky's red peaks at 190 / 255, about 0.75, so a value above 0.85 can't be the sky showing
    // through.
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
    // Together with the step before, this gives the win screen 2.55 seconds to finish its own
    // entrance before the toast appears.
    engine.Step(2);
    // Popup only hands back a sequence; the win screen has to run it for the toast to show.
    win.StartSequence(win.ui_popup->Popup("Watch reward video 3 times"));
    engine.Step(0.45);
    MaybeSave("toast");
    const Color notice = At({470, 410});  // right of the text
    EXPECT_LT(Brightness(notice), 0.3f) << "the dark notice";
    // Tells the bluish notice from plain black, where both channels would be equal.
    EXPECT_GT(notice.b, notice.r);
}

TEST_F(ResultScreensLookTest, IrisFade) {
    // The middle before any fade, which the iris must leave nearly unchanged at both ranges.
    const Color clear = At({0, 0});
    for (const auto& [range, name] : {std::pair{0.5f, "fade_iris_half"}, std::pair{0.85f, "fade_iris_closing"}}) {
        Fade::instance->GetComponent<FadeImage>()->SetRange(range);
        engine.Step();
        MaybeSave(name);
        EXPECT_NEAR(Brightness(At({0, 0})), Brightness(clear), 0.05f) << "the middle is still clear at " << range;
        // This point is pixel (10, 10), close to the corner and so farthest from the iris's
        // opening.
        EXPECT_LT(Brightness(At({-950, 530})), 0.1f) << "the corners are covered at " << range;
    }
}

TEST_F(ResultScreensLookTest, WipeAndShutterCovers) {
    FadeImage& image = *Fade::instance->GetComponent<FadeImage>();
    image.UpdateMaskTexture(FadeMask::Wipe);
    image.SetRange(0.5f);
    engine.Step();
    MaybeSave("fade_wipe");
    EXPECT_LT(Brightness(At({-900, 0})), 0.1f) << "the wipe comes from the left";
    EXPECT_GT(Brightness(At({900, 0})), 0.3f);
    // The wipe has to be cleared first, or it would darken the left side and the shutter check
    // there would pass without any shutter.
    image.SetRange(0);

    Canvas& canvas = UIFactory::CreateCanvas(engine.scenes().GetActiveScene(), "Shutters", 901);
    // This colour's brightness is (16 + 20 + 38) / 765, about 0.097, just under the 0.1 limit
    // below, so a lighter cover would fail the checks.
    Image& shutters = UIFactory::CreateScreenPanel(canvas.gameObject(), "Cover", Color::FromBytes(16, 20, 38));
    FadeUI& cover = shutters.gameObject().AddComponent<FadeUI>();
    cover.SetRange(0.5f);
    engine.Step();
    MaybeSave("fade_shutters");
    EXPECT_LT(Brightness(At({-900, 0})), 0.1f);
    EXPECT_LT(Brightness(At({900, 0})), 0.1f);
    EXPECT_GT(Brightness(At({0, 300})), 0.3f) << "open in the middle";
    // No step follows, so SetRange itself must switch the image off.
    cover.SetRange(0);
    EXPECT_FALSE(shutters.enabled()) << "a clear screen draws nothing";
}

}  // namespace
}  // namespace velmora
