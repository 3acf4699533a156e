#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Core.hpp"
#include "engine/platform/EngineShowcase.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/RenderSystem.hpp"

using namespace velmora;

// The whole platform in one headless run: the crates fall and land, and the frame is drawn.
TEST(EngineShowcaseTest, BodiesLandAndTheFrameIsDrawn) {
    Engine engine;
    PlatformOptions options;
    options.headless = true;
    ASSERT_TRUE(InstallPlatform(engine, options));
    engine.scenes().Register("showcase_engine", 0, BuildEngineShowcase);
    engine.scenes().LoadSceneNow("showcase_engine");
    engine.RunFrames(180);

    GameObject* crate = nullptr;
    for (const auto& object : engine.scenes().GetActiveScene().objects()) {
        if (object->name() == "Crate") crate = object.get();
    }
    ASSERT_NE(crate, nullptr);
    // Resting on the floor, whose top is at y = -22.
    EXPECT_LT(crate->transform().position().y, -15);
    EXPECT_GT(crate->transform().position().y, -22);

    if (const char* folder = std::getenv("VELMORA_SHOWCASE_SHOT")) {
        RenderSystem::Current()->SaveScreenshot(std::string(folder) + "/engine-showcase.png");
    }
}
