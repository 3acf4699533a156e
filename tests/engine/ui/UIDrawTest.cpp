/*
 * Draws small canvas scenes into a headless window and checks single pixels of the result. The
 * fixture builds an engine with rendering, UI event and tween systems, a tagged camera and one
 * canvas; a test adds elements, runs frames, then reads colours back through At and compares them
 * with Near. Nothing reaches the window until the engine steps, so each change to the scene needs
 * a new frame before it can be checked. Two tests also raycast at the points they sample, which
 * ties what can be hit to what is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"

using namespace velmora;

namespace {

constexpr Color kSky = Color::FromBytes(49, 77, 121);
constexpr Color kOrange = Color::FromBytes(255, 183, 51);
constexpr Color kGreen = Color::FromBytes(60, 190, 90);
constexpr Color kPanel = Color::FromBytes(250, 244, 230);

::testing::AssertionResult Near(Color actual, Color expected, int tolerance = 4) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    const bool same = std::abs(byte(actual.r) - byte(expected.r)) <= tolerance &&
                      std::abs(byte(actual.g) - byte(expected.g)) <= tolerance &&
                      std::abs(byte(actual.b) - byte(expected.b)) <= tolerance;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << byte(actual.r) << ", " << byte(actual.g) << ", " << byte(actual.b)
                                         << ") instead of (" << byte(expected.r) << ", " << byte(expected.g) << ", "
                                         << byte(expected.b) << ")";
}

class UIDrawTest : public ::testing::Test {
protected:
    UIDrawTest() {
        // Input is reached through static calls and so outlives a fixture. It is cleared here and
        // again in the destructor, so that no pointer event passes from one test to the next.
        Input::Clear();
        std::string error;
        WindowOptions options;
        options.headless = true;
        auto window = Window::Create(options, error);
        // GoogleTest's fatal ASSERT macros cannot be used in a constructor, hence EXPECT, with the
        // window's own error text added to the failure.
        EXPECT_TRUE(window) << error;
        // The engine takes over the window; tests reach it afterwards through render->window().
        render = &engine.AddSystem<RenderSystem>(std::move(window));
        events = &engine.AddSystem<UIEventSystem>();
        engine.AddSystem<TweenSystem>();
        GameObject& cameraObject = scene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        // The camera stands 10 units in front of the plane z = 0, where the world shapes of these
        // tests lie.
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        // Wherever nothing is drawn a pixel shows this colour, so the tests use kSky to prove that
        // something is invisible.
        camera->backgroundColor = kSky;
        canvas = &UIFactory::CreateCanvas(scene(), "Canvas");
    }
    ~UIDrawTest() override { Input::Clear(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }
    // The drawn pixel under a canvas point.
    Color At(Vector2 canvasPoint) const {
        // Canvas points count from the centre with y upwards, pixels from the top left with y
        // downwards, on a surface of 1920 by 1080. The point (-330, 220) thus reads pixel (630,
        // 320). Points must stay within x -960 to 959 and y -539 to 540 to fall on the surface.
        return render->window().ReadPixel(static_cast<int>(std::floor(960 + canvasPoint.x)),
                                          static_cast<int>(std::floor(540 - canvasPoint.y)));
    }
    // Set VELMORA_UI_SCREENSHOT=path to look at what a test drew.
    void MaybeSave(const std::string& name) {
        // The variable has to name a folder, because the test's name is appended to it: with
        // /tmp/shots the menu test writes /tmp/shots/menu.png. Unset, nothing is saved.
        if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) render->SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }

    Engine engine;
    RenderSystem* render = nullptr;
    UIEventSystem* events = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UIDrawTest, DrawsASmallMenu) {
    GameObject& root = canvas->gameObject();
    Image& backdrop = UIFactory::CreateScreenPanel(root, "Backdrop", Color::FromBytes(40, 90, 160));
    backdrop.bottomColor = Color::FromBytes(20, 40, 90);

    // Positions of the card's children count from the card's centre, which is at y = -20, while At
    // takes canvas points. The checks below therefore sample 20 units above the centre of the Play
    // button and of the coin.
    Image& card = UIFactory::CreateImage(root, "Card", {900, 620}, {0, -20}, kPanel);
    card.cornerRadius = 40;
    card.outlineWidth = 6;
    card.outlineColor = Color::FromBytes(120, 80, 40);
    card.shadowColor = Color{0, 0, 0, 0.3f};

    Text& title = UIFactory::CreateText(root, "Title", "Velmora", 96, {900, 120}, {0, 400}, Color::White());
    title.outlineColor = Color::FromBytes(90, 40, 10);
    title.outlineWidth = 4;
    title.shadowColor = Color{0, 0, 0, 0.4f};

    Image& coin = UIFactory::CreateImage(card.gameObject(), "Coin", {90, 90}, {-330, 220});
    // With the background off, the shapes are all this image has to show; the gem and the lock
    // below are set up the same way.
    coin.drawBackground = false;
    coin.shapes = UIIcons::Coin();
    Text& gold = UIFactory::CreateText(card.gameObject(), "Gold", "1250", 56, {300, 90}, {-120, 220},
                                       Color::FromBytes(90, 60, 20));
    gold.alignment = TextAnchor::MiddleLeft;
    gold.transform().SetLocalPosition({-100, 220, 0});
    Image& gem = UIFactory::CreateImage(card.gameObject(), "Diamond", {90, 90}, {200, 220});
    gem.drawBackground = false;
    gem.shapes = UIIcons::Diamond();

    UIFactory::CreateButton(card.gameObject(), "Play", "Play", {420, 130}, {0, 40}, kOrange);
    Button& locked = UIFactory::CreateButton(card.gameObject(), "Locked", "", {130, 130}, {-220, -150},
                                             Color::FromBytes(200, 200, 210));
    Image& lockIcon = UIFactory::CreateImage(locked.gameObject(), "Lock", {90, 90});
    lockIcon.drawBackground = false;
    lockIcon.shapes = UIIcons::Lock();
    Button& disabled = UIFactory::CreateButton(card.gameObject(), "Shop", "Shop", {260, 130}, {130, -150}, kGreen);
    disabled.interactable = false;

    // At -270 inside the card the track is centred on canvas y = -290 and spans -310 to -270. The
    // samples at y = -270 read pixel row 810, the topmost row of the bar, so a small change of
    // layout here makes them miss.
    Image& track = UIFactory::CreateImage(card.gameObject(), "Track", {700, 40}, {0, -270}, Color::FromBytes(70, 60, 50));
    track.cornerRadius = 20;
    Image& bar = UIFactory::CreateImage(track.gameObject(), "Bar", {700, 40}, {}, kGreen);
    bar.cornerRadius = 20;
    // The bar runs from x = -350 to 350 and half of it is filled from the left, up to x = 0. That
    // is why x = -200 must show green and x = 200 the track behind it.
    bar.fillAmount = 0.5f;

    engine.Step();
    MaybeSave("menu");

    EXPECT_TRUE(Near(At({0, 40}), kOrange));                  // the button's face, under its label's gap
    EXPECT_TRUE(Near(At({-400, 0}), kPanel));                 // the card
    EXPECT_TRUE(Near(At({-200, -270}), kGreen));              // the filled half of the bar
    EXPECT_TRUE(Near(At({200, -270}), Color::FromBytes(70, 60, 50)));  // the empty half
    EXPECT_TRUE(Near(At({-330, 220}), Color::FromBytes(247, 197, 49), 40));  // the coin
    // The disabled button is drawn greyed: far less green than red than its colour.
    const Color shop = At({30, -110});
    // In kGreen, green exceeds red by 130 of 255. The drawn button may keep less than 0.7 of that,
    // about 91, so a button drawn in its plain colour fails.
    EXPECT_LT(shop.g - shop.r, (kGreen.g - kGreen.r) * 0.7f);
}

TEST_F(UIDrawTest, ChildrenDrawOverParentsInSiblingOrderAndInactiveOnesDoNot) {
    GameObject& root = canvas->gameObject();
    Image& back = UIFactory::CreateImage(root, "Back", {400, 400}, {}, Color::Red());
    UIFactory::CreateImage(back.gameObject(), "Child", {200, 200}, {}, Color::Green());
    Image& later = UIFactory::CreateImage(root, "Later", {100, 100}, {}, Color::White());
    engine.Step();
    // The squares reach 50, 100 and 200 units from the centre, so each sample point has a
    // different one on top: (0, 0) lies in all three, (80, 80) is outside Later, and (180, 180) is
    // in Back alone.
    EXPECT_TRUE(Near(At({0, 0}), Color::White()));
    EXPECT_TRUE(Near(At({80, 80}), Color::Green()));
    EXPECT_TRUE(Near(At({180, 180}), Color::Red()));
    later.gameObject().SetActive(false);
    engine.Step();
    EXPECT_TRUE(Near(At({0, 0}), Color::Green()));
    // Only the parent is switched off. The green child, still active itself, must vanish with it
    // and leave the sky.
    back.gameObject().SetActive(false);
    engine.Step();
    EXPECT_TRUE(Near(At({0, 0}), kSky));
}

TEST_F(UIDrawTest, AGroupFadesItsSubtreeAndAnAlphaTweenFadesAnImage) {
    GameObject& root = canvas->gameObject();
    Image& white = UIFactory::CreateImage(root, "White", {400, 400}, {}, Color::White());
    auto& group = white.gameObject().AddComponent<CanvasGroup>();
    group.groupAlpha = 0;
    engine.Step();
    EXPECT_TRUE(Near(At({0, 0}), kSky));

    // The group has to be opaque again first, or the tween's effect on the image below it could
    // not be seen.
    group.groupAlpha = 1;
    auto& fade = white.gameObject().AddComponent<TweenAlpha>();
    fade.from = 1;
    fade.to = 0;
    fade.duration = 1;
    fade.ResetToBeginning();
    // Thirty frames are half a second, half of the tween's duration. White at alpha 0.5 over the
    // sky gives about (152, 166, 188).
    engine.RunFrames(30);  // half faded
    const Color half = Color::Lerp(kSky, Color::White(), 0.5f);
    EXPECT_TRUE(Near(At({0, 0}), half, 6));
}

TEST_F(UIDrawTest, AnAlphaTweenFadesAWorldRendererThroughItsAdapter) {
    GameObject& pin = scene().CreateObject("Pin");
    auto& shape = pin.AddComponent<ShapeRenderer>();
    shape.Add(Shape::MakeRect(Rect::FromCenter({0, 0}, {10, 10}), Color::White()));
    // The shape is no UI element, so this component on the same object is what carries the tween's
    // alpha to the renderer's colour.
    pin.AddComponent<RendererAlpha>();
    auto& fade = pin.AddComponent<TweenAlpha>();
    fade.from = 1;
    fade.to = 0;
    fade.duration = 1;
    fade.ResetToBeginning();
    engine.RunFrames(30);
    // The tolerance of 0.01 is less than one frame's share of the fade, 1/60 or about 0.017, so a
    // tween that runs one frame early or late is noticed.
    EXPECT_NEAR(shape.color.a, 0.5f, 0.01f);
    EXPECT_TRUE(Near(At({0, 0}), Color::Lerp(kSky, Color::White(), 0.5f), 6));
    engine.RunFrames(30);
    EXPECT_TRUE(Near(At({0, 0}), kSky));
}

TEST_F(UIDrawTest, AToastSlidesInWithItsPositionTweenAndIsHitWhereItIsDrawn) {
    // At y = 700 the toast covers 650 to 750, wholly above the canvas's top edge at 540.
    Image& toast = UIFactory::CreateImage(canvas->gameObject(), "Toast", {600, 100}, {0, 700}, kOrange);
    toast.cornerRadius = 30;
    UIFactory::CreateText(toast.gameObject(), "Label", "Complete 5 levels", 44, {600, 100}, {}, Color::White());
    auto& slide = toast.gameObject().AddComponent<TweenPosition>();
    slide.from = {0, 700, 0};
    slide.to = {0, 380, 0};
    slide.duration = 0.5f;
    slide.PlayForward();
    slide.ResetToBeginning();
    // The slide takes 30 frames; one more makes sure it has ended. The exact comparison with 380
    // below then demands that the tween lands on its target and not just near it.
    engine.RunFrames(31);
    MaybeSave("toast");
    EXPECT_EQ(toast.transform().localPosition().y, 380);
    EXPECT_TRUE(Near(At({-250, 380}), kOrange));
    EXPECT_EQ(events->Raycast(Canvas::CanvasToScreen({-250, 380})), &toast.gameObject());
    // At rest the toast covers y from 330 to 430, so a point at 300 is 30 units below it and, with
    // nothing else on the canvas, hits nothing.
    EXPECT_EQ(events->Raycast(Canvas::CanvasToScreen({-250, 300})), nullptr);
}

TEST_F(UIDrawTest, ACameraCanvasFillsItsCameraViewBehindTheWorld) {
    // The level's art is a world renderer in front of the background canvas.
    GameObject& pin = scene().CreateObject("Pin");
    auto& shape = pin.AddComponent<ShapeRenderer>();
    shape.Add(Shape::MakeRect(Rect::FromCenter({0, 0}, {10, 10}), Color::Red()));

    Canvas& background = UIFactory::CreateCanvas(scene(), "Background");
    // The first sorting layer together with an order of -100 puts this canvas behind the red
    // shape, which keeps its default sorting.
    background.sortingLayerName = SortingLayers::Names().front();
    background.sortingOrder = -100;
    background.SetWorldCamera(camera);
    UIFactory::CreateScreenPanel(background.gameObject(), "Sky", Color::FromBytes(120, 200, 255));
    Image& sun = UIFactory::CreateImage(background.gameObject(), "Sun", {200, 200}, {600, 300}, Color::FromBytes(255, 230, 90));
    // A radius of half the side turns the square into a disc. The samples are taken at its centre,
    // (600, 300).
    sun.cornerRadius = 100;

    engine.Step();
    EXPECT_TRUE(Near(At({0, 0}), Color::Red()));                       // the world on top
    EXPECT_TRUE(Near(At({-600, -300}), Color::FromBytes(120, 200, 255)));  // the canvas behind
    EXPECT_TRUE(Near(At({600, 300}), Color::FromBytes(255, 230, 90)));

    // The camera moves away: the background goes with it, the world does not.
    camera->transform().SetPosition({40, 0, -10});
    engine.Step();
    EXPECT_TRUE(Near(At({0, 0}), Color::FromBytes(120, 200, 255)));
    EXPECT_TRUE(Near(At({600, 300}), Color::FromBytes(255, 230, 90)));
    EXPECT_EQ(events->Raycast(Canvas::CanvasToScreen({600, 300})), &sun.gameObject());

    // Overlays stay above camera canvases whatever their orders.
    Image& hud = UIFactory::CreateImage(canvas->gameObject(), "Hud", {100, 100}, {600, 300}, Color::White());
    engine.Step();
    EXPECT_TRUE(Near(At({600, 300}), Color::White()));
    // The hud is put exactly over the sun, so both the pixel and the raycast have to change from
    // the one to the other.
    EXPECT_EQ(events->Raycast(Canvas::CanvasToScreen({600, 300})), &hud.gameObject());
}

}  // namespace
