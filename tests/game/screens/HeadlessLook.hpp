#pragma once
// What every look test of the screens starts from: a headless window on the engine with the UI
// event and tween systems, the drawn pixel under a canvas point, and the picture kept when
// VELMORA_UI_SCREENSHOT names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"

namespace velmora::testing_ui {

inline RenderSystem& InstallHeadlessLook(Engine& engine) {
    std::string error;
    WindowOptions options;
    options.headless = true;
    auto window = Window::Create(options, error);
    EXPECT_TRUE(window) << error;
    RenderSystem& render = engine.AddSystem<RenderSystem>(std::move(window));
    engine.AddSystem<UIEventSystem>();
    engine.AddSystem<TweenSystem>();
    return render;
}

// The drawn pixel under a canvas point (the canvas's centre is (0, 0), y up).
inline Color PixelAt(RenderSystem& render, Vector2 canvasPoint) {
    return render.window().ReadPixel(static_cast<int>(std::floor(960 + canvasPoint.x)),
                                     static_cast<int>(std::floor(540 - canvasPoint.y)));
}

// Where a UI element stands on the canvas (the canvas's centre is (0, 0), y up).
inline Rect CanvasRectOf(const RectTransform& rect) {
    const Rect local = rect.rect();
    const Vector3 a = rect.localToCanvasMatrix().Apply(Vector3{local.min().x, local.min().y, 0});
    const Vector3 b = rect.localToCanvasMatrix().Apply(Vector3{local.max().x, local.max().y, 0});
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// The grey pattern of a canvas rectangle, sampled on a grid: each point's lightness with the
// mean and the spread of the whole taken out. Two looks that differ only by hue, or by being
// lighter or darker overall, have the same pattern; a lock, a tick, a word or an outline
// changes it.
inline std::vector<float> GreyPattern(RenderSystem& render, Rect canvasRect, int grid = 24) {
    std::vector<float> pattern;
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            const Vector2 at{canvasRect.min().x + canvasRect.width * (column + 0.5f) / grid,
                             canvasRect.min().y + canvasRect.height * (row + 0.5f) / grid};
            const Color c = PixelAt(render, at);
            pattern.push_back(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
        }
    }
    float mean = 0;
    for (float v : pattern) mean += v;
    mean /= static_cast<float>(pattern.size());
    float spread = 0;
    for (float v : pattern) spread += (v - mean) * (v - mean);
    spread = std::max(std::sqrt(spread / static_cast<float>(pattern.size())), 0.02f);
    for (float& v : pattern) v = (v - mean) / spread;
    return pattern;
}

// How unlike two grey patterns of one size are: 1 minus the size of their correlation, so 0 for
// the same shapes (even light on dark against dark on light) and towards 1 for unrelated ones.
inline float PatternDistance(const std::vector<float>& a, const std::vector<float>& b) {
    float sum = 0;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) sum += a[i] * b[i];
    return 1 - std::abs(sum / static_cast<float>(std::max<std::size_t>(n, 1)));
}

inline void MaybeSaveLook(RenderSystem& render, const std::string& name) {
    if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) {
        EXPECT_TRUE(render.SaveScreenshot(std::string(folder) + "/" + name + ".png"));
    }
}

}  // namespace velmora::testing_ui
