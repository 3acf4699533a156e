// A shipped level played to its end from its recorded inputs, in the real gameplay scene, and
// then what the player does on the result screen: a won level pays its coins and its Next
// button loads the next level under the fade; a lost level's Retry plays it again.
// Set VELMORA_UI_SCREENSHOT=folder to keep the screens as PNG files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "game/scenes/GameScenes.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/Fade.hpp"
#include "game/ui/IFade.hpp"
#include "game/ui/UIAdConsent.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr float kCanvasHeight = 1080;

// What the player sees of the fade in each drawn frame, and how many scene switches came before.
class FadeProbe final : public EngineSystem {
public:
    struct Frame {
        int switches;
        float cover;  // the fade's range; -1 when the scene has no fade (yet)
    };

    void OnSceneUnloaded() override { ++switches_; }
    void Render() override {
        const Fade* fade = Fade::instance.get();
        const IFade* cover = fade ? fade->fade() : nullptr;
        frames.push_back({switches_, cover ? cover->Range() : -1});
    }
    int switches() const { return switches_; }

    std::vector<Frame> frames;

private:
    int switches_ = 0;
};

class ResultFlowTest : public testing::Test {
protected:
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
        ASSERT_TRUE(InstallPlatform(*engine, platform));
        RegisterGameScenes(engine->scenes());
        probe = &engine->AddSystem<FadeProbe>();
    }

    void TearDown() override {
        engine.reset();
        PlatformServices::Clear();
        Input::Clear();
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    static ReplayFile Replay(const std::string& name) {
        std::string error;
        std::optional<ReplayFile> replay = ReplayFile::Load(Paths::GameDataDir() / "levels" / "save_people" / name, error);
        EXPECT_TRUE(replay) << error;
        return replay.value_or(ReplayFile{});
    }

    // Opens the gameplay scene at the replay's level, as the player reached it.
    void OpenLevel(const ReplayFile& replay) {
        Random::InitState(replay.seed);
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        PlayerData::level_current_save_people = replay.levelNumber;
        PlayerData::level_select_save_people = replay.levelNumber;
        engine->scenes().LoadSceneNow(kSavePeopleScene);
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
                if (input.kind != ReplayInput::Kind::Up) pointer = {input.point.x, kCanvasHeight - input.point.y};
                const auto type = input.kind == ReplayInput::Kind::Down   ? PointerEvent::Type::Down
                                  : input.kind == ReplayInput::Kind::Drag ? PointerEvent::Type::Move
                                                                          : PointerEvent::Type::Up;
                Input::PushPointer({type, 0, pointer});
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
            EXPECT_TRUE(engine->GetSystem<RenderSystem>()->SaveScreenshot(fs::path(folder) / (name + ".png")));
        }
    }

    // Steps until the scene has been switched (at most `seconds`); true when it was.
    bool StepUntilSceneSwitch(float seconds = 5) {
        const int before = probe->switches();
        for (int frame = 0; frame < seconds * 60 && probe->switches() == before; ++frame) engine->Step();
        return probe->switches() != before;
    }

    static std::string LevelTitle() {
        for (const Text* text : Scene::FindObjectsOfType<Text>()) {
            if (text->gameObject().name() == "LevelTitle") return text->text;
        }
        return {};
    }

    std::unique_ptr<Engine> engine;
    FadeProbe* probe = nullptr;
};

TEST_F(ResultFlowTest, AWonLevelPaysItsCoinsAndNextLoadsTheNextLevelUnderTheFade) {
    const ReplayFile replay = Replay("01.solution.json");
    ASSERT_EQ(replay.expect, "win");
    OpenLevel(replay);
    PlayUntilResultScreen(replay);
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win.gameObject().activeInHierarchy()) << "the win screen, not the lose screen";
    StepSeconds(2.5f);  // the panel pops in and the coins fly
    MaybeSave("e2e_win");

    // Won within 40 s with every arrow on a pin: the level's 250 and both bonuses.
    EXPECT_TRUE(PlayerData::complete_level_40s);
    EXPECT_TRUE(PlayerData::all_arrow_to_nail);
    EXPECT_EQ(PlayerData::gold, 250 + 150 + 250);
    EXPECT_EQ(win.coin_win_level->text, "+250");
    EXPECT_EQ(win.coin_40s->text, "+150");
    EXPECT_EQ(win.coin_full_nail->text, "+250");
    EXPECT_EQ(win.coin_plus->text, "+650");
    EXPECT_EQ(win.gold->text, "650");

    Tap(ButtonOf(win, "Next"));
    EXPECT_EQ(PlayerData::level_current_save_people, 2) << "the frontier moved on";
    EXPECT_EQ(PlayerData::level_select_save_people, 2);
    const std::size_t pressed = probe->frames.size();
    ASSERT_TRUE(StepUntilSceneSwitch());
    engine->Step();  // the next level's first frame

    // The old scene was fully covered in its last frame, and the new one starts covered.
    const std::vector<FadeProbe::Frame>& frames = probe->frames;
    std::size_t first = pressed;
    while (first < frames.size() && frames[first].switches == frames[pressed].switches) ++first;
    ASSERT_LT(first, frames.size());
    EXPECT_LT(frames[pressed].cover, 0.5f) << "the fade was still open when Next was pressed";
    EXPECT_GE(frames[first - 1].cover, 0.999f) << "the last frame of the won level";
    EXPECT_GE(frames[first].cover, 0.95f) << "the first frame of the next level";

    EXPECT_EQ(engine->scenes().GetActiveScene().name(), kSavePeopleScene);
    EXPECT_EQ(LevelTitle(), "LEVEL 2");
    const LevelReport* report = LevelReport::Find();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->levelOutcome().ended());
    EXPECT_FALSE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Fade::instance->fade()->Range(), 0) << "and then uncovers";
    EXPECT_EQ(PlayerData::gold, 650) << "the next level pays nothing by itself";
}

TEST_F(ResultFlowTest, ALostLevelPaysNothingAndRetryPlaysItAgain) {
    const ReplayFile lose = Replay("01.lose.json");
    ASSERT_TRUE(lose.expect.starts_with("lose"));
    OpenLevel(lose);
    PlayUntilResultScreen(lose);
    UILoseGame& screen = *Scene::FindObjectOfType<UILoseGame>(true);
    ASSERT_TRUE(screen.gameObject().activeInHierarchy()) << "the lose screen, not the win screen";
    StepSeconds(1.5f);
    MaybeSave("e2e_lose");
    EXPECT_EQ(PlayerData::gold, 0);
    EXPECT_EQ(screen.gold->text, "0");

    Tap(ButtonOf(screen, "Retry"));
    ASSERT_TRUE(StepUntilSceneSwitch(1)) << "Retry reloads at once";
    engine->Step();
    EXPECT_EQ(engine->scenes().GetActiveScene().name(), kSavePeopleScene);
    EXPECT_EQ(LevelTitle(), "LEVEL 1");
    EXPECT_EQ(PlayerData::level_select_save_people, 1);
    EXPECT_EQ(PlayerData::level_current_save_people, 1) << "a loss moves nothing on";
    const LevelReport* report = LevelReport::Find();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->levelOutcome().ended());
    EXPECT_LT(report->levelTime(), 0.2f) << "the level starts over";
    EXPECT_FALSE(Scene::FindObjectOfType<UILoseGame>(true)->gameObject().activeInHierarchy());

    // The reloaded level is whole again: its solution wins it.
    const ReplayFile solution = Replay("01.solution.json");
    Random::InitState(solution.seed);
    PlayUntilResultScreen(solution);
    EXPECT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
}

// The first start straight into a level: the ad question sits over it, a tap answers it, and
// the level plays as usual.
// The question is the start screen's: a level opened straight away at the first start (from the
// command line) plays with nothing over it, and the question stays open for the menu.
TEST_F(ResultFlowTest, ALevelOpenedAtTheFirstStartHasNoConsentCard) {
    Prefs::OpenInMemory();  // a fresh install: no answer yet
    const ReplayFile replay = Replay("01.solution.json");
    OpenLevel(replay);
    engine->RunFrames(30);
    EXPECT_EQ(Scene::FindObjectOfType<UIAdConsent>(true), nullptr);
    PlayUntilResultScreen(replay);
    EXPECT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
    EXPECT_FALSE(QNAD::HasConsentAnswer());
}

}  // namespace
}  // namespace velmora
