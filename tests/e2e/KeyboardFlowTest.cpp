// A player with only a keyboard, in the shipped program's scenes: Tab and Enter from the start
// screen to the save-the-princess map and into level 1; Tab onto the level's buttons and Esc
// back to aiming without leaving; the arrows and Space aim and win the level. And a player with
// only a gamepad (a virtual one, plugged in as the game runs): the D-pad and A there, B back to
// aiming, the stick aims and A shoots.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameplayFixture.hpp"
#include "engine/render/VirtualGamepad.hpp"
#include "engine/ui/UIFocus.hpp"
#include "game/level/InputRecorder.hpp"
#include "game/ui/LevelSelect.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UILeaveLevel.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {
namespace {

class KeyboardFlowTest : public testing::GameplayTest {
protected:
    void Key_(Key key, bool shift = false) {
        Input::OnKeyPressed().Raise(key, shift);
        engine->Step();
    }
    static UIFocusSystem& Focus() { return *UIFocusSystem::Current(); }
    // Tabs until the focus is on `target`, at most `presses` times.
    bool TabTo(const GameObject& target, int presses = 40) {
        for (int i = 0; i < presses; ++i) {
            Key_(Key::Tab);
            if (Focus().focused() == &target) return true;
        }
        return false;
    }
    bool WaitForScene(const std::string& name, float seconds = 5) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (engine->scenes().GetActiveScene().name() == name) return true;
            engine->Step();
        }
        return false;
    }
};

TEST_F(KeyboardFlowTest, FromTheStartScreenIntoLevelOneAndAWinWithTheKeys) {
    engine->scenes().LoadSceneNow("menu");
    StepSeconds(5);
    UIRootGame& root = *UIRootGame::instance;
    const UIStartGame& start = *root.star_game->GetComponent<UIStartGame>();
    ASSERT_TRUE(TabTo(ButtonOf(*start.rect_selection_list, "SavePeople").gameObject()));
    MaybeSave("keys_start_focus");
    Key_(Key::Enter);
    StepSeconds(1);
    ASSERT_TRUE(root.campain->activeInHierarchy()) << "Enter opened the mode's map";

    const LevelSelect& first = *root.campain->GetComponent<UICampain>()->list_full_level[0];
    ASSERT_TRUE(TabTo(first.gameObject()));
    MaybeSave("keys_map_focus");
    Random::InitState(1);
    Key_(Key::Enter);
    ASSERT_TRUE(WaitForScene("gameplay_savepeople"));
    StepSeconds(1.5f);  // the level uncovers

    // Tab lends the arrows to the level's buttons; Esc takes them back, and the level stays.
    Key_(Key::Tab);
    ASSERT_TRUE(Focus().focusShown());
    MaybeSave("keys_level_focus");
    Key_(Key::Right);
    Input::OnBack().Raise();
    engine->Step();
    EXPECT_FALSE(Focus().focusShown());
    const UILeaveLevel* leave = Scene::FindObjectOfType<UILeaveLevel>(true);
    EXPECT_TRUE(!leave || !leave->gameObject().activeInHierarchy()) << "Esc with the focus up does not ask to leave";

    // Level 1's gate falls to a flat shot along the corridor at about nine tenths of full force:
    // the first press aims across the screen, 10 degrees up; ten presses of Right make it flat.
    for (int i = 0; i < 10; ++i) Key_(Key::Right);
    Key_(Key::Up);
    Key_(Key::Up);
    Key_(Key::Space);
    for (int frame = 0; frame < 20 * 60 && !ResultScreenUp(); ++frame) engine->Step();
    const UIWinGame* win = Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win && win->gameObject().activeInHierarchy()) << "the keys' shot won level 1";
    MaybeSave("keys_win");
    EXPECT_FALSE(Focus().arrowsClaimed() && Focus().focusShown());
    // On the win screen the focus walks its buttons.
    Key_(Key::Tab);
    EXPECT_TRUE(Focus().focusShown());
}

// What the keys do is recorded as the drag they make: the recording has a press, drags and a
// release and nothing else, and played back as a replay it wins the level the keys won.
TEST_F(KeyboardFlowTest, AShotMadeWithTheKeysIsRecordedAsADragAndReplaysToTheSameWin) {
    ReplayFile played = Replay("01.solution.json");
    played.inputs.clear();
    OpenLevel(played);
    StepSeconds(0.5f);
    std::optional<InputRecorder> recorder;
    recorder.emplace([] { return LevelReport::Find() ? LevelReport::Find()->levelTime() : 0.0f; });
    for (int i = 0; i < 10; ++i) Key_(Key::Right);
    Key_(Key::Up);
    Key_(Key::Up);
    Key_(Key::Space);
    for (int frame = 0; frame < 20 * 60 && !ResultScreenUp(); ++frame) engine->Step();
    ASSERT_EQ(LevelReport::Find()->levelOutcome().kind, LevelOutcome::Kind::Win);
    const std::vector<ReplayInput> inputs = recorder->inputs();
    recorder.reset();

    const std::string text = R"({"version": 1, "level": "save_people/01", "seed": 1, "inputs": )" + RecordedInputsJson(inputs) +
                             R"(, "expect": "win"})";
    std::string error;
    const std::optional<ReplayFile> recorded = ReplayFile::Parse(text, "keys.solution.json", error);
    ASSERT_TRUE(recorded) << error << "\n" << text;
    ASSERT_GE(recorded->inputs.size(), 3u);
    EXPECT_EQ(recorded->inputs.front().kind, ReplayInput::Kind::Down);
    EXPECT_EQ(recorded->inputs.back().kind, ReplayInput::Kind::Up);
    for (std::size_t i = 1; i + 1 < recorded->inputs.size(); ++i) EXPECT_EQ(recorded->inputs[i].kind, ReplayInput::Kind::Drag);
    ASSERT_EQ(ShotsOf(recorded->inputs).size(), 1u);

    OpenLevel(*recorded);
    PlayUntilResultScreen(*recorded);
    EXPECT_EQ(LevelReport::Find()->levelOutcome().kind, LevelOutcome::Kind::Win) << text;
}

class GamepadFlowTest : public KeyboardFlowTest {
protected:
    GamepadFlowTest() { withGamepads = true; }

    void Tap(VirtualGamepad& pad, VirtualGamepad::Button button) {
        pad.Tap(button);
        engine->Step();
        engine->Step();
    }
    // The D-pad towards `target` until the focus is on it, at most `presses` times.
    bool PadTo(VirtualGamepad& pad, const GameObject& target, int presses = 20) {
        for (int i = 0; i < presses; ++i) {
            const GameObject* at = Focus().focused();
            if (at == &target) return true;
            VirtualGamepad::Button way = VirtualGamepad::Button::DpadDown;
            if (at) {
                const Vector2 gap = UIFocusSystem::ScreenRectOf(target).center() - UIFocusSystem::ScreenRectOf(*at).center();
                if (std::abs(gap.x) > std::abs(gap.y)) {
                    way = gap.x > 0 ? VirtualGamepad::Button::DpadRight : VirtualGamepad::Button::DpadLeft;
                } else {
                    way = gap.y > 0 ? VirtualGamepad::Button::DpadUp : VirtualGamepad::Button::DpadDown;
                }
            }
            Tap(pad, way);
        }
        return Focus().focused() == &target;
    }
};

TEST_F(GamepadFlowTest, FromTheStartScreenIntoLevelOneAndAWinWithTheStickAndA) {
    engine->scenes().LoadSceneNow("menu");
    StepSeconds(5);
    VirtualGamepad pad;
    ASSERT_TRUE(pad.attached()) << pad.error();
    engine->Step();

    UIRootGame& root = *UIRootGame::instance;
    const UIStartGame& start = *root.star_game->GetComponent<UIStartGame>();
    ASSERT_TRUE(PadTo(pad, ButtonOf(*start.rect_selection_list, "SavePeople").gameObject()));
    Tap(pad, VirtualGamepad::Button::A);
    StepSeconds(1);
    ASSERT_TRUE(root.campain->activeInHierarchy()) << "A opened the mode's map";

    const LevelSelect& first = *root.campain->GetComponent<UICampain>()->list_full_level[0];
    ASSERT_TRUE(PadTo(pad, first.gameObject()));
    Random::InitState(1);
    Tap(pad, VirtualGamepad::Button::A);
    ASSERT_TRUE(WaitForScene("gameplay_savepeople"));
    StepSeconds(1.5f);

    // The D-pad brings the focus onto the level's buttons; B takes it away, and the level stays.
    Tap(pad, VirtualGamepad::Button::DpadDown);
    ASSERT_TRUE(Focus().focusShown());
    Tap(pad, VirtualGamepad::Button::B);
    EXPECT_FALSE(Focus().focusShown());
    const UILeaveLevel* leave = Scene::FindObjectOfType<UILeaveLevel>(true);
    EXPECT_TRUE(!leave || !leave->gameObject().activeInHierarchy()) << "B with the focus up does not ask to leave";

    // Level 1 falls to a flat shot at about nine tenths of full force: the stick pushed right
    // that far, let go (the aim stays), then A.
    pad.Set(VirtualGamepad::Axis::LeftX, 0.92f);
    engine->Step();
    pad.Set(VirtualGamepad::Axis::LeftX, 0);
    engine->Step();
    Tap(pad, VirtualGamepad::Button::A);
    for (int frame = 0; frame < 20 * 60 && !ResultScreenUp(); ++frame) engine->Step();
    const UIWinGame* win = Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win && win->gameObject().activeInHierarchy()) << "the stick's shot won level 1";
    MaybeSave("pad_win");
}

// A gamepad pulled out in the middle of an aim leaves the level playing: the keys finish the
// shot, and the aim the stick made is where they start from.
TEST_F(GamepadFlowTest, APadPulledOutMidAimLeavesTheLevelPlaying) {
    OpenLevel(Replay("01.solution.json"));
    StepSeconds(0.5f);
    std::optional<VirtualGamepad> pad;
    pad.emplace();
    ASSERT_TRUE(pad->attached()) << pad->error();
    engine->Step();
    ASSERT_EQ(engine->GetSystem<RenderSystem>()->gamepads()->connected(), 1);
    pad->Set(VirtualGamepad::Axis::LeftX, 0.9f);
    engine->Step();
    pad.reset();  // pulled out, the stick still pushed
    engine->Step();
    engine->Step();
    EXPECT_EQ(engine->GetSystem<RenderSystem>()->gamepads()->connected(), 0);
    EXPECT_FALSE(ResultScreenUp());
    Key_(Key::Space);
    for (int frame = 0; frame < 20 * 60 && !ResultScreenUp(); ++frame) engine->Step();
    EXPECT_EQ(LevelReport::Find()->levelOutcome().kind, LevelOutcome::Kind::Win) << "the stick's aim, shot with Space";
}

}  // namespace
}  // namespace velmora
