#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/render/RenderFixture.hpp"

using namespace velmora;

namespace {

// A frame with every kind of shape, translucent ones included.
void DrawScene(RenderContext& context) {
    context.FillRectGradient({-960, -540, 1920, 400}, Color::FromBytes(90, 60, 30), Color::FromBytes(30, 20, 10));
    context.FillCircle({-600, 200}, 120, Color::FromBytes(240, 200, 80));
    context.FillRadialGradient({-200, 200}, 150, Color(1, 1, 1, 0.8f), Color(1, 1, 1, 0));
    context.FillRoundedRect({100, 100, 300, 200}, 40, Color(0.2f, 0.8f, 0.4f, 0.7f));
    const std::vector<Vector2> path = {{-800, -300}, {-500, -100}, {-200, -350}, {100, -150}};
    context.StrokePolyline(path, 30, Color(1, 0.4f, 0.4f, 0.6f));
    const std::vector<Vector2> notch = {{500, -400}, {900, -400}, {900, 0}, {750, 0}, {750, -250}, {650, -250}, {650, 0}, {500, 0}};
    context.FillPolygon(notch, Color::FromBytes(60, 120, 200));
    context.FillArc({600, 300}, 60, 120, 0, 270, Color::White());
}

struct Frame {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderContext> context;
};

Frame Draw(const WindowOptions& options) {
    std::string error;
    Frame frame;
    frame.window = Window::Create(options, error);
    EXPECT_TRUE(frame.window) << error;
    if (!frame.window) return frame;
    frame.context = std::make_unique<RenderContext>(frame.window->backend());
    frame.window->BeginFrame(Color::FromBytes(40, 60, 100));
    frame.context->BeginFrame();
    DrawScene(*frame.context);
    frame.context->EndFrame();
    frame.window->Present();
    return frame;
}

// Share of sampled pixels that differ between two frames by more than a few bytes.
double Mismatch(const Window& a, const Window& b) {
    int differ = 0, total = 0;
    for (int y = 1; y < 1080; y += 5) {
        for (int x = 1; x < 1920; x += 5) {
            ++total;
            differ += !velmora::testing::SameColor(a.ReadPixel(x, y), b.ReadPixel(x, y), 6);
        }
    }
    return static_cast<double>(differ) / total;
}

// Our own rasterizer draws headless frames; SDL's renderer draws windows. Both must show
// the same picture, give or take pixels on shape edges.
TEST(RasterizerParityTest, OwnRasterizerMatchesSdlsRenderer) {
    WindowOptions own;
    own.headless = true;
    WindowOptions sdl = own;
    sdl.sdlSoftwareRenderer = true;
    const Frame ours = Draw(own);
    const Frame theirs = Draw(sdl);
    ASSERT_TRUE(ours.window && theirs.window);
    EXPECT_LT(Mismatch(*ours.window, *theirs.window), 0.01);
}

// With the dummy video driver a window can be made without a display; it draws through the
// canvas texture, which screenshots read back.
TEST(RasterizerParityTest, WindowDrawsTheSamePicture) {
    WindowOptions windowed;
    windowed.width = 640;
    windowed.height = 360;
    WindowOptions own;
    own.headless = true;
    const Frame window = Draw(windowed);
    const Frame ours = Draw(own);
    ASSERT_TRUE(window.window && ours.window);
    EXPECT_FALSE(window.window->headless());
    EXPECT_LT(Mismatch(*window.window, *ours.window), 0.01);
}

}  // namespace

namespace {

// Restores an environment variable when it goes out of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(WindowTest, NoDisplayGivesAClearErrorThatSuggestsHeadless) {
    const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const ScopedEnv display("DISPLAY", nullptr);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    const auto window = Window::Create(WindowOptions{}, error);
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace
