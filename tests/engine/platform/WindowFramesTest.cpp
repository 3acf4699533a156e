// A window nobody sees draws nothing while the game goes on, and a window whose renderer has no
// vsync (the test run's dummy video driver has none) still keeps to its frame rate.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/platform/host/Host.hpp"
#include "engine/render/Render.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace velmora {
namespace {

constexpr Color kRed = Color::FromBytes(220, 40, 40);
constexpr Color kGreen = Color::FromBytes(40, 200, 60);

class WindowFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::unique_ptr<Window> window = Window::Create(WindowOptions{}, error);
        if (!window) GTEST_SKIP() << "no window under this video driver: " << error;
        render = &engine.AddSystem<RenderSystem>(std::move(window));
        GameObject& eye = engine.scenes().GetActiveScene().CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
    }

    ::testing::AssertionResult Shows(Color color) const { return velmora::testing::SameColor(render->window().ReadPixel(960, 540), color); }

    Engine engine;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(WindowFramesTest, AHiddenOrMinimisedWindowStopsDrawingAndTheGameGoesOn) {
    camera->backgroundColor = kRed;
    engine.Step();
    ASSERT_TRUE(Shows(kRed));
    render->window().SetShown(false);  // as its hidden or minimised event says
    camera->backgroundColor = kGreen;
    const auto frame = engine.clock().frameCount;
    engine.Step();
    engine.Step();
    EXPECT_TRUE(Shows(kRed)) << "nothing drawn while nobody can see it";
    EXPECT_EQ(engine.clock().frameCount, frame + 2) << "the frames still run";
    render->window().SetShown(true);
    engine.Step();
    EXPECT_TRUE(Shows(kGreen)) << "drawn again once it is back";
}

TEST_F(WindowFramesTest, WithoutVsyncTheFrameLoopKeepsToItsRateInsteadOfSpinning) {
    constexpr int kFrames = 12;
    constexpr int kRate = 120;
    for (const bool hidden : {false, true}) {
        render->window().SetShown(!hidden);
        int frames = 0;
        host::FrameLoop loop;
        loop.frame = [&](double) {
            engine.Step();
            return ++frames < kFrames;
        };
        loop.finish = [] { return 0; };
        loop.targetFrameRate = [] { return kRate; };
        const auto start = std::chrono::steady_clock::now();
        host::RunFrameLoop(loop);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A lower bound only: a spinning loop would be done at once; a busy machine only adds time.
        EXPECT_GE(seconds, (kFrames - 1) / static_cast<double>(kRate)) << (hidden ? "hidden" : "shown");
    }
}

}  // namespace
}  // namespace velmora
