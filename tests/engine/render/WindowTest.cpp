// The window's full screen: a borderless window over the display that the canvas is
// letterboxed into at the size the window really has, and back to the window it was.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Window.hpp"

namespace velmora {
namespace {

// The dummy video driver of the test run: a display of its own size, windows without a screen.
TEST(WindowFullscreenTest, FullScreenLetterboxesIntoTheWholeDisplayAndTogglesBack) {
    std::string error;
    WindowOptions options;  // 1280 x 720
    const auto window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << "no window under this video driver: " << error;
    const auto near = [](Vector2 a, Vector2 b) { return (a - b).magnitude() < 2; };

    EXPECT_TRUE(near(window->WindowToScreen({640, 360}), {960, 540}));
    EXPECT_TRUE(near(window->WindowToScreen({0, 0}), {0, 1080}));

    window->ToggleFullscreen();
    ASSERT_TRUE(window->fullscreen());
    // The canvas fills the display's width, centred, with bars above and below (the display is
    // 4:3 here): the window's middle is the canvas's middle and the middle of its top edge the
    // canvas's top.
    EXPECT_TRUE(near(window->NormalizedToScreen({0.5f, 0.5f}), {960, 540}));
    const Vector2 topMiddle = window->NormalizedToScreen({0.5f, 0.0f});
    EXPECT_GT(topMiddle.y, 1080) << "letterboxed: the window's top edge lies above the canvas";

    window->ToggleFullscreen();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(near(window->WindowToScreen({640, 360}), {960, 540})) << "back at 1280 x 720";
    EXPECT_TRUE(near(window->WindowToScreen({0, 0}), {0, 1080}));
}

}  // namespace
}  // namespace velmora
