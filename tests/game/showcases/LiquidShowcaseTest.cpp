#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "game/core/PlayerData.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/showcases/LiquidShowcase.hpp"

using namespace velmora;

namespace {

// Pictures go to $VELMORA_LIQUID_SHOTS when it is set, for a person to look at.
std::filesystem::path ShotsFolder() {
    const char* dir = std::getenv("VELMORA_LIQUID_SHOTS");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

class LiquidShowcaseTest : public ::testing::Test {
protected:
    LiquidShowcaseTest() {
        PlayerData::ResetPlayState();
        std::string error;
        WindowOptions options;
        options.headless = true;
        auto window = Window::Create(options, error);
        if (!window) ADD_FAILURE() << error;
        engine.AddSystem<PhysicsSystem>();
        render = &engine.AddSystem<RenderSystem>(std::move(window));
    }
    ~LiquidShowcaseTest() override { PlayerData::ResetPlayState(); }

    // Counts the sampled pixels of a world box whose colour `matches`.
    template <typename Match> int PixelsAround(Vector2 world, Vector2 half, Match matches) {
        const Camera* camera = Camera::main();
        const Vector3 lo = camera->WorldToScreenPoint({world.x - half.x, world.y - half.y, 0});
        const Vector3 hi = camera->WorldToScreenPoint({world.x + half.x, world.y + half.y, 0});
        int count = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); y += 2) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); x += 2) {
                if (x < 0 || x >= 1920 || y < 0 || y >= 1080) continue;
                if (matches(render->window().ReadPixel(x, 1079 - y))) ++count;
            }
        }
        return count;
    }
    static bool Lava(Color c) { return c.r > 0.7f && c.g < 0.75f && c.b < 0.3f; }
    static bool Water(Color c) { return c.b > 0.6f && c.r < 0.45f; }
    static bool Grey(Color c) {
        return std::fabs(c.r - c.g) < 0.06f && std::fabs(c.g - c.b) < 0.08f && c.r > 0.3f;
    }

    // A closer look at a part of the scene, in the next frame drawn.
    void SaveCloseUp(const char* name, Vector2 at, float size) {
        if (ShotsFolder().empty()) return;
        Camera* camera = Camera::main();
        const Vector3 before = camera->transform().position();
        const float beforeSize = camera->orthographicSize;
        camera->transform().SetPosition({at.x, at.y, before.z});
        camera->orthographicSize = size;
        engine.Step();
        Save(name);
        camera->transform().SetPosition(before);
        camera->orthographicSize = beforeSize;
        engine.Step();
    }

    void Save(const char* name) {
        if (const auto dir = ShotsFolder(); !dir.empty()) {
            EXPECT_TRUE(render->SaveScreenshot(dir / name));
        }
    }

    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(LiquidShowcaseTest, PoolsRestOnTheirPinsAsLiquid) {
    BuildLiquidShowcase(engine.scenes().GetActiveScene(), false);
    engine.RunFrames(240);
    Save("liquids.png");
    SaveCloseUp("liquids-closeup.png", {0, 0}, 13);
    // The lava pool on the left pin and the water pool on the right one, drawn as one body each.
    EXPECT_GT(PixelsAround({-30, 0}, {5, 2}, Lava), 400);
    EXPECT_GT(PixelsAround({30, 0}, {5, 2}, Water), 400);
    // Nothing has leaked below the pins.
    EXPECT_EQ(PixelsAround({-30, -8}, {5, 1.5f}, Lava), 0);
    EXPECT_EQ(PixelsAround({30, -8}, {5, 1.5f}, Water), 0);
}

// A pool at rest sleeps, so that it costs next to nothing while the player aims; it pours
// all the same when its pin goes. Nothing is drawn here, which keeps the long wait short.
TEST(LiquidSleepTest, ARestingPoolSleepsAndStillPoursWhenItsPinGoes) {
    PlayerData::ResetPlayState();
    Engine engine;
    engine.AddSystem<PhysicsSystem>();
    BuildLiquidShowcase(engine.scenes().GetActiveScene(), false);
    engine.RunFrames(420);  // seven seconds
    for (auto* p : Scene::FindObjectsOfType<DynamicParticle>()) {
        ASSERT_TRUE(p->GetComponent<Rigidbody2D>()->IsSleeping()) << "a drop still stepped at " << p->transform().position().x;
    }
    Collider2D* leftPin = nullptr;
    for (auto* pin : Scene::FindObjectsOfType<BoxCollider2D>()) {
        if (pin->gameObject().name() == "Nail" && pin->transform().position().x < -20) leftPin = pin;
    }
    ASSERT_NE(leftPin, nullptr);
    auto lowestLeftDrop = [] {
        float lowest = 1e9f;
        for (auto* p : Scene::FindObjectsOfType<DynamicParticle>()) {
            const Vector3 at = p->transform().position();
            if (at.x < -20) lowest = std::min(lowest, at.y);
        }
        return lowest;
    };
    const float restedAt = lowestLeftDrop();
    leftPin->SetEnabled(false);
    engine.RunFrames(30);
    EXPECT_LT(lowestLeftDrop(), restedAt - 3);
    PlayerData::ResetPlayState();
}

TEST_F(LiquidShowcaseTest, LavaMeetingWaterGoesUpInSmoke) {
    BuildLiquidShowcase(engine.scenes().GetActiveScene(), true);
    int frames = 0;
    auto smoking = [] {
        for (auto* p : Scene::FindObjectsOfType<DynamicParticle>()) {
            if (p->currentState == DynamicParticle::STATES::SMOKE) return true;
        }
        return false;
    };
    while (!smoking() && frames < 600) {
        engine.Step();
        ++frames;
    }
    ASSERT_LT(frames, 600) << "the lava never met the water";
    engine.RunFrames(20);
    Save("liquids-contact.png");
    SaveCloseUp("liquids-contact-closeup.png", {0, -4}, 13);
    EXPECT_GT(PixelsAround({0, -8}, {5, 5}, Grey), 200);
    // The pools on the side shafts are untouched.
    EXPECT_GT(PixelsAround({-30, 0}, {5, 2}, Lava), 400);
    EXPECT_GT(PixelsAround({30, 0}, {5, 2}, Water), 400);
}

}  // namespace
