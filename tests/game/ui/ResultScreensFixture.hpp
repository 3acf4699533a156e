#pragma once
// A headless engine with a save-people level scene that holds the result screens, a menu scene,
// a folder of level layouts, and the services (with the desktop ad network) when asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/screens/ResultScreens.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/Fade.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIWinGame.hpp"
#include "game/services/ServicesFixture.hpp"

namespace velmora::testing_ui {

namespace fs = std::filesystem;

class ResultScreensFixture : public testing_services::ServicesFixture {
protected:
    static constexpr int kLevels = 3;  // layouts of each mode in the test data folder

    void SetUp() override {
        ServicesFixture::SetUp();
        PlayerData::ResetPlayState();
        savedDataDir = Paths::GameDataDir();
        Paths::SetGameDataDir(folder / "data");
        for (const char* mode : {"save_people", "get_gold", "kill_enemy"}) {
            fs::create_directories(folder / "data" / "levels" / mode);
            for (int level = 1; level <= kLevels; ++level) {
                std::ofstream(folder / "data" / "levels" / mode / ("0" + std::to_string(level) + ".json")) << "{}";
            }
        }
        ForgetLevelCounts();
        engine->AddSystem<TweenSystem>();
        RegisterScenes();
    }

    void TearDown() override {
        ServicesFixture::TearDown();
        Paths::SetGameDataDir(savedDataDir);
        ForgetLevelCounts();
        PlayerData::ResetPlayState();
    }

    // The menu (0) and the three level scenes (1..3), each with the screens and a fade.
    void RegisterScenes() {
        SceneManager& scenes = engine->scenes();
        scenes.Register("menu", 0, [](Scene& scene) { BuildFade(scene); });
        int index = 1;
        for (const char* name : {"gameplay_savepeople", "gameplay_getgold", "gameplay_killenemy"}) {
            scenes.Register(name, index++, [this](Scene& scene) {
                ++levelScenesBuilt;
                GameObject& canvas = UIFactory::CreateCanvas(scene, "Canvas").gameObject();
                BuildResultScreens(canvas);
                BuildFade(scene);
            });
        }
    }

    // Opens the save-people level scene at `level` and returns the active scene's name.
    void OpenLevel(int level = 1) {
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        PlayerData::level_select_save_people = level;
        engine->scenes().LoadSceneNow("gameplay_savepeople");
        engine->Step();
    }

    // The advertising services as the first scene holds them, started, with a video loaded
    // (none when the network has no ads to fill requests).
    void StartServices(AdSettings settings = {}) {
        InstallAds(settings);
        GameObject& object = CreateObject("Services");
        object.AddComponent<QNBridge>();
        object.AddComponent<QNAD>();
        engine->Step();
        SettleAds();
    }

    UIWinGame& Win() { return *Scene::FindObjectOfType<UIWinGame>(true); }
    UILoseGame& Lose() { return *Scene::FindObjectOfType<UILoseGame>(true); }
    UIPopupComplete& Toast() { return *Scene::FindObjectOfType<UIPopupComplete>(true); }
    std::string ActiveScene() { return engine->scenes().GetActiveScene().name(); }

    // Steps until the active scene is no longer `from` (at most `frames` frames); true when it switched.
    bool StepUntilSceneChanges(int frames = 240) {
        const Scene* from = &engine->scenes().GetActiveScene();
        for (int i = 0; i < frames; ++i) {
            engine->Step();
            if (&engine->scenes().GetActiveScene() != from) return true;
        }
        return false;
    }

    int levelScenesBuilt = 0;
    fs::path savedDataDir;
};

}  // namespace velmora::testing_ui
