#pragma once
// A headless menu scene holding the game data hub (on a fixed day whose missions are already
// drawn), a start screen, the toast and both reward screens, and the advertising services when
// asked for.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNBridge.hpp"
#include "game/screens/ResultScreens.hpp"
#include "game/screens/RewardScreens.hpp"
#include "game/ui/UIAchivement.hpp"
#include "game/ui/UIMissionGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/services/ServicesFixture.hpp"

namespace velmora::testing_ui {

// A day whose daily reset and draw have been done: the missions set in the profile stand.
inline void StandOnADrawnDay() {
    GameData::today = [] {
        std::tm day{};
        day.tm_year = 2026 - 1900;
        day.tm_mon = 11;
        day.tm_mday = 24;
        return day;
    };
    PlayerData::date_game = 20261224;
    PlayerData::day_game = 24;
    PlayerData::select_mission = 1;
}

class RewardScreensFixture : public testing_services::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        PlayerData::ResetPlayState();
        StandOnADrawnDay();
        SetMissions({0, 1, 2, 3, 4, 5});
        engine->AddSystem<TweenSystem>();
        engine->scenes().Register("menu", 0, [this](Scene& scene) {
            scene.CreateObject("GameData").AddComponent<GameData>();
            GameObject& root = UIFactory::CreateCanvas(scene, "UIRootGame").gameObject();
            start = &UIFactory::CreateElement(root, "Start", {100, 100}).gameObject();
            toast = &BuildToast(root);
            missions = &BuildMissionScreen(root, start.get(), toast.get());
            achievements = &BuildAchievementScreen(root, start.get(), toast.get());
        });
        engine->scenes().LoadSceneNow("menu");
        engine->Step();
    }

    void TearDown() override {
        ServicesFixture::TearDown();
        GameData::today = nullptr;
        PlayerData::ResetPlayState();
    }

    static void SetMissions(std::vector<int> ids) {
        for (int slot = 1; slot <= 6; ++slot) PlayerData::ID_Mission(slot) = ids[static_cast<std::size_t>(slot - 1)];
    }

    // The ad services as the first scene holds them, with a video loaded.
    void StartServices(AdSettings settings = {}) {
        InstallAds(settings);
        GameObject& object = CreateObject("Services");
        object.AddComponent<QNBridge>();
        object.AddComponent<QNAD>();
        engine->Step();
        SettleAds();
    }

    // Closes and opens a panel again, as going back to the start screen and in once more does.
    static void Reopen(Component& panel) {
        panel.gameObject().SetActive(false);
        panel.gameObject().SetActive(true);
    }
    UIMissionGame& OpenMissions() {
        missions->gameObject().SetActive(true);
        return *missions;
    }
    UIAchivement& OpenAchievements() {
        achievements->gameObject().SetActive(true);
        return *achievements;
    }

    Ref<GameObject> start;
    Ref<UIPopupComplete> toast;
    Ref<UIMissionGame> missions;
    Ref<UIAchivement> achievements;
};

}  // namespace velmora::testing_ui
