#pragma once
// What every look test of the screens starts from: a headless window on the engine with the UI
// event and tween systems, the drawn pixel under a canvas point, and the picture kept when
// VELMORA_UI_SCREENSHOT names a folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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

inline void MaybeSaveLook(RenderSystem& render, const std::string& name) {
    if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) {
        EXPECT_TRUE(render.SaveScreenshot(std::string(folder) + "/" + name + ".png"));
    }
}

}  // namespace velmora::testing_ui
