#pragma once
// The shipped program's gameplay scenes, headless, for tests that play a level as the player
// meets it: a returning player's in-memory profile (the ad question answered), ads that never
// fill, the real scene registry; recorded inputs fed through the real pointer path; taps on
// buttons. Set VELMORA_UI_SCREENSHOT=folder to keep the screens as PNG files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora::testing {

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float kCanvasHeight = 1080;
    bool withGamepads = false;  // set in a test's constructor: the game controllers are opened

    void SetUp() override {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        // A returning player who has answered the ad question, so nothing covers the level.
        QNAD::SetConsent(false);
        Input::Clear();
        // Ads load at once and never fill: no ad ever covers the screens.
        AdSettings ads;
        ads.fillRate = 0;
        ads.loadDelay = std::chrono::milliseconds(0);
        ads.seed = 1;
        PlatformServices::SetAds(std::make_shared<DesktopAdNetwork>(ads));

        EngineOptions options;
        options.headless = true;
        options.seed = 1;
        engine = std::make_unique<Engine>(options);
        PlatformOptions platform;
        platform.headless = true;
        platform.skipUnseenFrames = true;
        platform.gamepads = withGamepads;
        ASSERT_TRUE(InstallPlatform(*engine, platform));
        RegisterGameScenes(engine->scenes());
    }

    void TearDown() override {
        engine.reset();
        PlatformServices::Clear();
        Input::Clear();
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    // A shipped replay: "03.lose.json" of the save-the-princess mode, "get_gold/03.lose.json"
    // of another mode.
    static ReplayFile Replay(const std::string& name) {
        std::filesystem::path file = name;
        if (!file.has_parent_path()) file = std::filesystem::path("save_people") / name;
        file = Paths::GameDataDir() / "levels" / file;
        std::string error;
        std::optional<ReplayFile> replay = ReplayFile::Load(file, error);
        EXPECT_TRUE(replay) << error;
        return replay.value_or(ReplayFile{});
    }

    // Opens the gameplay scene of the replay's mode at its level, as the player reached it.
    void OpenLevel(const ReplayFile& replay) {
        Random::InitState(replay.seed);
        PlayerData::mode = replay.mode;
        LevelFlow::SelectLevel(replay.mode, replay.levelNumber, true);
        engine->scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(replay.mode)));
    }

    // A press, drag or release on the canvas (pixels, origin top left, y down).
    void Press(PointerEvent::Type type, Vector2 canvasPoint) {
        Input::PushPointer({type, 0, {canvasPoint.x, kCanvasHeight - canvasPoint.y}});
    }

    // Plays the replay's inputs into the level on screen as its clock reaches them, until the
    // level has ended and its result screen is up (or `seconds` of play have gone by).
    void PlayUntilResultScreen(const ReplayFile& replay, float seconds = 60) {
        std::size_t next = 0;
        Vector2 pointer{};
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < frames; ++frame) {
            engine->Step();
            const LevelReport* report = LevelReport::Find();
            ASSERT_NE(report, nullptr) << "the level did not start";
            while (next < replay.inputs.size() && replay.inputs[next].t <= report->levelTime() + 1e-4f) {
                const ReplayInput& input = replay.inputs[next++];
                if (input.kind != ReplayInput::Kind::Up) pointer = input.point;
                const auto type = input.kind == ReplayInput::Kind::Down   ? PointerEvent::Type::Down
                                  : input.kind == ReplayInput::Kind::Drag ? PointerEvent::Type::Move
                                                                          : PointerEvent::Type::Up;
                Press(type, pointer);
            }
            if (ResultScreenUp()) return;
        }
        FAIL() << replay.level << ": no result screen after " << seconds << " s";
    }

    static bool ResultScreenUp() {
        const UIWinGame* win = Scene::FindObjectOfType<UIWinGame>(true);
        const UILoseGame* lose = Scene::FindObjectOfType<UILoseGame>(true);
        return (win && win->gameObject().activeInHierarchy()) || (lose && lose->gameObject().activeInHierarchy());
    }

    void StepSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60)); }

    // A finger's tap on the middle of a button.
    void Tap(const Component& button) {
        const RectTransform& rect = *button.GetComponent<RectTransform>();
        const Vector2 middle = rect.rect().center();
        const Vector3 onCanvas = rect.localToCanvasMatrix().Apply(Vector3{middle.x, middle.y, 0});
        const Vector2 screen = Canvas::CanvasToScreen({onCanvas.x, onCanvas.y});
        ASSERT_EQ(engine->GetSystem<UIEventSystem>()->Raycast(screen), &button.gameObject()) << "the button is not on top";
        Input::PushPointer({PointerEvent::Type::Down, 0, screen});
        engine->Step();
        Input::PushPointer({PointerEvent::Type::Up, 0, screen});
        engine->Step();
    }

    static Button& ButtonOf(const Component& screen, const char* name) {
        Transform* child = screen.transform().Find(name);
        EXPECT_NE(child, nullptr) << name;
        return *child->gameObject().GetComponent<Button>();
    }

    void MaybeSave(const std::string& name) {
        if (const char* folder = std::getenv("VELMORA_UI_SCREENSHOT")) {
            EXPECT_TRUE(engine->GetSystem<RenderSystem>()->SaveScreenshot(std::filesystem::path(folder) / (name + ".png")));
        }
    }

    static std::string LevelTitle() {
        for (const Text* text : Scene::FindObjectsOfType<Text>()) {
            if (text->gameObject().name() == "LevelTitle") return text->text;
        }
        return {};
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace velmora::testing
