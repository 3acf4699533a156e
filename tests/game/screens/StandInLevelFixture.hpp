#pragma once
// A stand-in level drawn offscreen, holding the result screens and the scene's fade as the game
// builds them, with the helpers the look tests read the frame with. Set VELMORA_UI_SCREENSHOT=folder
// to keep the frames as PNG files and look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "HeadlessLook.hpp"
#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/screens/ResultScreens.hpp"

namespace velmora::testing_ui {

// A level's look without its game: sky, hills, ground and a pin.
inline void BuildStandInLevel(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(120, 190, 240);
    auto& art = scene.CreateObject("Level art").AddComponent<ShapeRenderer>();
    art.shapes = {
        Shape::MakeRectGradient(Rect{-60, -10, 120, 45}, Color::FromBytes(110, 180, 240), Color::FromBytes(190, 230, 250)),
        Shape::MakeEllipse({-30, -22}, {40, 18}, Color::FromBytes(120, 190, 110)),
        Shape::MakeEllipse({28, -24}, {44, 16}, Color::FromBytes(100, 170, 95)),
        Shape::MakeRect(Rect{-60, -32, 120, 12}, Color::FromBytes(130, 90, 60)),
        Shape::MakeRect(Rect{-60, -22, 120, 3}, Color::FromBytes(90, 160, 70)),
        Shape::MakeRect(Rect{-8, -19, 3, 22}, Color::FromBytes(240, 200, 60)),
    };
    GameObject& hud = UIFactory::CreateCanvas(scene, "Canvas").gameObject();
    BuildResultScreens(hud);
    BuildFade(scene);
}

class StandInLevelLook : public testing::Test {
protected:
    StandInLevelLook() {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        render = &testing_ui::InstallHeadlessLook(engine);
        engine.scenes().Register("gameplay_savepeople", 1, BuildStandInLevel);
        engine.scenes().LoadSceneNow("gameplay_savepeople");
        engine.Step();
    }
    ~StandInLevelLook() override {
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    Color At(Vector2 canvasPoint) const { return testing_ui::PixelAt(*render, canvasPoint); }
    void MaybeSave(const std::string& name) {
        testing_ui::MaybeSaveLook(*render, name);
    }
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

    Engine engine;
    RenderSystem* render = nullptr;
};

}  // namespace velmora::testing_ui
