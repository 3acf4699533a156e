#pragma once
// An offscreen 1920 x 1080 frame to draw on and read back, in canvas coordinates
// (origin at the centre, y up) so tests read like the drawing calls they check.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"

namespace velmora::testing {

inline std::unique_ptr<Window> MakeOffscreenWindow() {
    std::string error;
    WindowOptions options;
    options.headless = true;
    auto window = Window::Create(options, error);
    EXPECT_TRUE(window) << error;
    return window;
}

// Colours match when each channel is within `tolerance` bytes.
inline ::testing::AssertionResult SameColor(Color actual, Color expected, int tolerance = 3) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    const bool same = std::abs(byte(actual.r) - byte(expected.r)) <= tolerance &&
                      std::abs(byte(actual.g) - byte(expected.g)) <= tolerance &&
                      std::abs(byte(actual.b) - byte(expected.b)) <= tolerance;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << byte(actual.r) << ", " << byte(actual.g) << ", " << byte(actual.b)
                                         << ") instead of (" << byte(expected.r) << ", " << byte(expected.g) << ", "
                                         << byte(expected.b) << ")";
}

class OffscreenFrame : public ::testing::Test {
protected:
    static constexpr Color kBackground = Color::FromBytes(20, 30, 60);

    OffscreenFrame() : window(MakeOffscreenWindow()), context(window->backend()) {}

    void Begin(Color background = kBackground) {
        window->BeginFrame(background);
        context.BeginFrame();
    }
    void End() {
        context.EndFrame();
        window->Present();
    }
    // The pixel under a canvas point.
    Color At(Vector2 canvas) const {
        return window->ReadPixel(static_cast<int>(std::floor(960 + canvas.x)), static_cast<int>(std::floor(540 - canvas.y)));
    }
    // Pixels of the frame that differ from the background (every `step`-th one).
    int CountDrawn(Color background = kBackground, int step = 4) const {
        int count = 0;
        for (int y = 0; y < 1080; y += step) {
            for (int x = 0; x < 1920; x += step) {
                if (!SameColor(window->ReadPixel(x, y), background, 2)) ++count;
            }
        }
        return count;
    }

    std::unique_ptr<Window> window;
    RenderContext context;
};

}  // namespace velmora::testing
