#pragma once
// A headless engine with the game's scenes registered and the menu scene open on its start
// screen, as a returning player sees it (the ad question answered), with the taps, drags and
// back-key presses of a player going through the real UI event system.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/ServicesFixture.hpp"
#include "game/ui/UIRootGame.hpp"

namespace velmora::testing_ui {

class MenuFixture : public testing_services::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        PlayerData::ResetPlayState();
        Input::Clear();
        QNAD::SetConsent(false);
        AdSettings settings;
        settings.fillRate = 0;  // no ad ever covers the menu
        InstallAds(settings);
        engine->AddSystem<UIEventSystem>();
        engine->AddSystem<TweenSystem>();
        RegisterScenes();
    }
    virtual void RegisterScenes() { RegisterGameScenes(engine->scenes()); }
    void TearDown() override {
        ServicesFixture::TearDown();
        PlayerData::ResetPlayState();
        Input::Clear();
    }

    // Opens the menu as the game does at start-up and waits for the splash to give way.
    void OpenMenu() {
        engine->scenes().LoadSceneNow("menu");
        StepSeconds(3.5f);
    }

    void StepSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60)); }

    static UIRootGame& Root() { return *UIRootGame::instance; }
    static bool Showing(const Ref<GameObject>& screen) { return screen && screen->activeInHierarchy(); }

    // The active object called `name` below `under` (the whole active scene when none).
    static GameObject* Find(std::string_view name, GameObject* under = nullptr) {
        for (RectTransform* rect : Scene::FindObjectsOfType<RectTransform>()) {
            if (rect->gameObject().name() == name && (!under || rect->transform().IsChildOf(under->transform()))) {
                return &rect->gameObject();
            }
        }
        return nullptr;
    }

    static Vector2 ScreenCentreOf(const GameObject& element) {
        const RectTransform& rect = *element.GetComponent<RectTransform>();
        const Vector3 centre = rect.localToCanvasMatrix().Apply(Vector3{rect.rect().center().x, rect.rect().center().y, 0});
        return Canvas::CanvasToScreen({centre.x, centre.y});
    }

    // A finger's tap at a screen point, a frame for the press and one for the release.
    void TapAt(Vector2 screen) {
        Input::PushPointer({PointerEvent::Type::Down, 1, screen});
        engine->Step();
        Input::PushPointer({PointerEvent::Type::Up, 1, screen});
        engine->Step();
    }
    void Tap(const GameObject& element) { TapAt(ScreenCentreOf(element)); }
    // Taps the element called `name` under `under`; fails the test when there is none.
    void Tap(std::string_view name, GameObject* under = nullptr) {
        GameObject* element = Find(name, under);
        ASSERT_NE(element, nullptr) << "no " << name << " on screen";
        Tap(*element);
    }

    // A finger's swipe from one screen point to another over a few frames.
    void Swipe(Vector2 from, Vector2 to, int steps = 6) {
        Input::PushPointer({PointerEvent::Type::Down, 1, from});
        engine->Step();
        for (int i = 1; i <= steps; ++i) {
            Input::PushPointer({PointerEvent::Type::Move, 1, from + (to - from) * (static_cast<float>(i) / steps)});
            engine->Step();
        }
        Input::PushPointer({PointerEvent::Type::Up, 1, to});
        engine->Step();
    }

    // Esc, as the window reports it.
    void PressBack() {
        Input::OnBack().Raise();
        engine->Step();
    }

    std::string ActiveScene() { return engine->scenes().GetActiveScene().name(); }
};

}  // namespace velmora::testing_ui
