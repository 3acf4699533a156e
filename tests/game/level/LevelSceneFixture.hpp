#pragma once
// A mode's real gameplay scene opened on a small fixture level, headless, with a fresh
// in-memory profile; helpers to run frames, find and strike pins and shoot through the real
// pointer path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/core/PlayerData.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/services/QNAD.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {

inline const std::filesystem::path kLevelFixtures = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "levels";

// `Mode` is the controller class; the scene is registered by `sceneName` with `build`.
template <typename Mode>
class LevelSceneTest : public testing::Test {
protected:
    LevelSceneTest(PlayerData::MODE_GAME playedMode, const char* sceneName, int sceneIndex, SceneManager::Builder build)
        : playedMode_(playedMode), sceneName_(sceneName), sceneIndex_(sceneIndex), build_(std::move(build)) {}

    ~LevelSceneTest() override {
        engine.reset();
        LevelTemplates::OverrideMode(playedMode_, {});
        Input::Clear();
    }

    // Opens the scene on a fixture level, with the hero in outfit `outfit` and the random source
    // seeded with `seed`, and runs its first frames.
    void Open(const char* fixture, int outfit = 0, std::uint64_t seed = 1) {
        EngineOptions options;
        options.seed = seed;
        engine = std::make_unique<Engine>(options);
        PlatformOptions platform;
        platform.headless = true;
        platform.skipUnseenFrames = true;
        ASSERT_TRUE(InstallPlatform(*engine, platform));
        engine->scenes().Register(sceneName_, sceneIndex_, build_);
        Prefs::OpenInMemory();
        QNAD::SetConsent(false);  // a returning player: no card pauses the level
        PlayerData::ResetPlayState();
        if (outfit > 0) PlayerData::stick_man(outfit) = 1;  // the hero wears only an outfit the player owns
        PlayerData::stick_man_select = outfit;
        PlayerData::level_select_save_people = 1;
        PlayerData::level_select_get_gold = 1;
        PlayerData::level_select_kill_enemy = 1;
        LevelTemplates::OverrideMode(playedMode_, kLevelFixtures / fixture);
        engine->scenes().LoadSceneNow(sceneName_);
        Frames(2);
        mode = Scene::FindObjectOfType<Mode>();
        ASSERT_NE(mode, nullptr);
        ASSERT_TRUE(mode->s);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Step();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    Nail& Pin(const std::string& name) {
        for (Nail* nail : Scene::FindObjectsOfType<Nail>()) {
            if (nail->gameObject().name() == name) return *nail;
        }
        ADD_FAILURE() << "no pin " << name;
        return *Scene::FindObjectOfType<Nail>();
    }
    // A pin struck as an arrow strikes it.
    void Strike(Nail& pin) { mode->StartSequence(pin.MoveWhenCollider()); }

    // A press at the middle of the screen and a drag back by `length` canvas pixels, the
    // shot going at `degrees`; released a few frames later.
    void Shoot(float degrees, float length) {
        const Vector2 press{960, 540};
        const float rad = degrees * Mathf::Deg2Rad;
        const Vector2 end = press - Vector2{std::cos(rad), std::sin(rad)} * length;
        Input::PushPointer({PointerEvent::Type::Down, 0, press});
        Frames(2);
        for (int i = 1; i <= 3; ++i) {
            Input::PushPointer({PointerEvent::Type::Move, 0, press + (end - press) * (static_cast<float>(i) / 3)});
            Frames(3);
        }
        Input::PushPointer({PointerEvent::Type::Up, 0, end});
        Frames(2);
    }

    std::unique_ptr<Engine> engine;
    Mode* mode = nullptr;

private:
    PlayerData::MODE_GAME playedMode_;
    const char* sceneName_;
    int sceneIndex_;
    SceneManager::Builder build_;
};

}  // namespace velmora
