// The aiming showcase played headless: the scripted player drags through the touch area,
// the hero draws, the guide line shows, the arrows fly along it and the pins slide away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UIEventSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/showcases/ShootingShowcase.hpp"
#include "game/shooting/ShootingFixture.hpp"
#include "game/shooting/PlayerController.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Pictures go to $VELMORA_SHOOTING_SHOTS when it is set, for a person to look at.
std::filesystem::path ShotsFolder() {
    const char* dir = std::getenv("VELMORA_SHOOTING_SHOTS");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// Loads the showcase scene with physics, UI events and tweens but no renderer, so tests that only
// follow the game's logic run without a window. The scene objects belong to the engine, and the
// pointers kept here are only borrowed from it.
class AimingShowcaseTest : public ::testing::Test {
protected:
    AimingShowcaseTest() {
        Input::Clear();
        engine.AddSystem<PhysicsSystem>();
        engine.AddSystem<UIEventSystem>();
        engine.AddSystem<TweenSystem>();
        engine.scenes().Register("aiming", 1, BuildAimingShowcase);
        engine.scenes().LoadSceneNow("aiming");
        // One step runs before the lookups, and the landing subscription follows at once, ahead of
        // the first scripted shot, so that no landing is missed.
        engine.Step();
        hero = Scene::FindObjectOfType<Stickman>();
        // A fatal assertion cannot be used in a constructor, so a missing hero is tolerated here
        // and caught by the ASSERT_NE that opens each test.
        if (hero) hero->OnStickmanFireArrow.Subscribe([this](bool nail, bool wall) { landings.push_back({nail, wall}); });
        // The two pins are told apart by isMoveBack alone: the one that can return is the swing
        // pin, the other the coin pin.
        for (Nail* nail : Scene::FindObjectsOfType<Nail>()) (nail->isMoveBack ? swingPin : coinPin) = nail;
        script = Scene::FindObjectOfType<ScriptedArcher>();
        controller = Scene::FindObjectOfType<PlayerController>();
    }
    ~AimingShowcaseTest() override { Input::Clear(); }

    // The time is an absolute reading of the game clock, not a duration, so successive calls must
    // name growing times; one already reached runs no frames.
    void RunUntil(float seconds) {
        while (Time::time() < seconds) engine.Step();
    }
    // Drawing is slow in a debug build, so frames are drawn only from the one that matters.
    void StartDrawing() {
        // A second call keeps the renderer already added, so the engine does not get two.
        if (render) return;
        std::string error;
        WindowOptions options;
        options.headless = true;
        auto window = Window::Create(options, error);
        ASSERT_TRUE(window) << error;
        // The render system takes over the window, and nothing is drawn until the next engine
        // step, so callers step once before they read pixels or save.
        render = &engine.AddSystem<RenderSystem>(std::move(window));
    }
    void Save(const char* name) {
        if (const auto dir = ShotsFolder(); !dir.empty()) {
            EXPECT_TRUE(render->SaveScreenshot(dir / name));
        }
    }
    Color PixelAt(Vector2 world) {
        const Vector3 at = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        // World points come back with y counted upwards while pixel rows count downwards, so on a
        // picture 1080 rows high y 0 reads row 1079.
        return render->window().ReadPixel(static_cast<int>(at.x), 1079 - static_cast<int>(at.y));
    }
    // How many sampled pixels in a world box differ from the sky behind.
    int DrawnAround(Vector2 world, float halfWidth, float halfHeight, Color like, float tolerance = 0.12f) {
        const Camera* camera = Camera::main();
        int drawn = 0;
        const Vector3 lo = camera->WorldToScreenPoint({world.x - halfWidth, world.y - halfHeight, 0});
        const Vector3 hi = camera->WorldToScreenPoint({world.x + halfWidth, world.y + halfHeight, 0});
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                // A box that reaches over the picture's edge is clipped to 1920 by 1080 instead of
                // reading outside it.
                if (x < 0 || x >= 1920 || y < 0 || y >= 1080) continue;
                const Color c = render->window().ReadPixel(x, 1079 - y);
                // A pixel counts when its red, green and blue differences from `like` add up to
                // less than the tolerance. Differences of 0.1, 0.1 and 0.05 make 0.25, which
                // passes at 0.3 but not at the default 0.12.
                if (std::fabs(c.r - like.r) + std::fabs(c.g - like.g) + std::fabs(c.b - like.b) < tolerance) ++drawn;
            }
        }
        return drawn;
    }

    Engine engine;
    RenderSystem* render = nullptr;
    Stickman* hero = nullptr;
    Ref<Nail> coinPin, swingPin;
    ScriptedArcher* script = nullptr;
    PlayerController* controller = nullptr;
    std::vector<Landing> landings;
};

TEST_F(AimingShowcaseTest, MidAimTheHeroDrawsAndTheGuideLineShows) {
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(script, nullptr);
    Bow& bow = *hero->holdingWeapon;
    // Copied before the script draws the bow, as the resting place to measure the pull against.
    const Vector3 rest = bow.stringMidPos->localPosition();
    // The target is 0.975 s. At sixty steps a second the loop stops at 59/60, about 0.983, and the
    // step after StartDrawing lands on 1.0. Aiming between two frames keeps float rounding from
    // adding or losing one.
    RunUntil(1.0f - 1.5f / 60);
    StartDrawing();
    engine.Step();
    EXPECT_TRUE(script->aiming);
    EXPECT_TRUE(hero->aimingYa);
    EXPECT_TRUE(controller->line->gameObject().activeSelf());
    EXPECT_EQ(controller->line->positionCount(), 2);
    EXPECT_NEAR(controller->DraggingForce(), 1, 1e-3f);
    EXPECT_EQ(ActiveDots(*bow.drawer[0]), bow.aimRange);
    EXPECT_GT(Vector3::Distance(bow.stringMidPos->localPosition(), rest), 0.5f) << "the string is pulled";
    // On the picture: white dots where the guide line is, green circles at the drag's ends.
    for (int i = 0; i < bow.aimRange; ++i) {
        const Vector3 dot = bow.drawer[0]->dots[static_cast<std::size_t>(i)]->position();
        // Each dot is compared with a spot 1.2 units above it rather than with a fixed colour,
        // because the dots fade along the line and the last ones are only a little brighter than
        // what lies behind.
        const Color centre = PixelAt(dot.xy()), beside = PixelAt(dot.xy() + Vector2{0, 1.2f});
        EXPECT_GT(centre.r + centre.g + centre.b, beside.r + beside.g + beside.b + 0.08f) << "dot " << i;
    }
    EXPECT_GT(DrawnAround(controller->startCircle->position().xy(), 1.2f, 1.2f, Color::Green(), 0.3f), 20);
    EXPECT_GT(DrawnAround(controller->endCircle->position().xy(), 1, 1, Color::Green(), 0.3f), 20);
    Save("aiming-mid-aim.png");
    // And up close, for the string.
    Camera& camera = *Camera::main();
    // The camera moves only after the pixel checks, which map world points through it, and the
    // extra step redraws the picture before it is saved.
    camera.orthographicSize = 7;
    camera.transform().SetPosition({hero->transform().position().x + 4, hero->transform().position().y + 1, -10});
    engine.Step();
    Save("aiming-mid-aim-closeup.png");
}

TEST_F(AimingShowcaseTest, TheScriptedShotsKnockThePinsAway) {
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(coinPin && swingPin);
    // The checkpoints fall between events: at 2.0 s the first arrow is released but still flying,
    // and by 3.4 s it has landed and the pin's slide is over.
    RunUntil(2.0f);
    EXPECT_EQ(script->released, 1);
    EXPECT_FALSE(Scene::FindObjectsOfType<Arrow>().empty()) << "the arrow is on its way";
    RunUntil(3.4f);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0], (Landing{true, false}));
    EXPECT_TRUE(coinPin->GetFlagMove());
    EXPECT_NEAR(coinPin->transform().position().x, coinPin->target.x, 1e-3f) << "the coin pin has slid away";

    RunUntil(6.2f);
    ASSERT_EQ(landings.size(), 2u);
    EXPECT_EQ(landings[1], (Landing{true, false}));
    EXPECT_NEAR(swingPin->transform().position().y, swingPin->target.y, 1e-3f);
    // The state names the move that comes next, so a pin resting at its target reads
    // TargetToStart, and the next hit sends it back.
    EXPECT_EQ(swingPin->state, Nail::State::TargetToStart);

    RunUntil(9.3f);
    ASSERT_EQ(landings.size(), 3u);
    EXPECT_EQ(landings[2], (Landing{true, false})) << "struck again, by its handle";
    EXPECT_NEAR(swingPin->transform().position().y, swingPin->start.y, 1e-3f);
    EXPECT_EQ(swingPin->state, Nail::State::StartToTarget);

    RunUntil(12.5f);
    ASSERT_EQ(landings.size(), 4u);
    // The fourth shot hits a wall and no pin, the one landing here with the flags the other way
    // round.
    EXPECT_EQ(landings[3], (Landing{false, true}));
    EXPECT_EQ(script->released, 4);
    // The folder is tested before StartDrawing so that a run without pictures never opens a
    // window.
    if (!ShotsFolder().empty()) {
        StartDrawing();
        engine.Step();
        Save("aiming-end.png");
    }
}

}  // namespace
