// The settings that make the game easier to see and gentler to watch, on the level the player
// meets: the aim assist's whole guide line, and less motion's still end camera.
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tween.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/Motion.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelSceneFixture.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/KeyboardAim.hpp"
#include "game/shooting/Arrow.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Plays a one-gate save-people level through pointer and key events and reads the outcome from the
// scene: the guide dots shown, the end camera's place, the arrow's velocity. The first fixture
// sets values in PlayerData, which are static and outlive a level; lessMotion is followed by
// motion::Apply both when it is set and when it is put back. The second fixture shoots once by
// keys and once by an equal drag, with a new engine for each shot, and compares the two flights.
class AccessibilitySettingsTest : public LevelSceneTest<SavePeopleMode> {
protected:
    AccessibilitySettingsTest()
        : LevelSceneTest(PlayerData::MODE_GAME::SAVE_PEOPLE, kSavePeopleScene, kSavePeopleSceneIndex, BuildSavePeopleScene) {}
    ~AccessibilitySettingsTest() override {
        // Put back here so that a test that stops at a failed ASSERT still leaves the setting off
        // for the next one.
        PlayerData::lessMotion = 0;
        motion::Apply();
    }

    // Presses and drags back without letting go, so the guide line stands.
    int DotsShownWhileAiming() {
        const Vector2 press{960, 540};
        Input::PushPointer({PointerEvent::Type::Down, 0, press});
        Frames(2);
        Input::PushPointer({PointerEvent::Type::Move, 0, press + Vector2{-180, 0}});
        Frames(3);
        const Bow& bow = *mode->s->holdingWeapon;
        int shown = 0;
        // An empty reference counts as a dot not shown.
        for (const Ref<Transform>& dot : bow.drawer.at(0)->dots) shown += dot && dot->gameObject().activeSelf() ? 1 : 0;
        // The release comes after the count, because letting go ends the aim that holds the line
        // up.
        Input::PushPointer({PointerEvent::Type::Up, 0, press + Vector2{-180, 0}});
        Frames(2);
        return shown;
    }
};

TEST_F(AccessibilitySettingsTest, TheAimAssistShowsTheWholeGuideLine) {
    struct Case {
        int assist;
        int dots;
    };
    for (const Case c : {Case{0, 5}, Case{1, GuideLineDrawer::kHiddenDots}}) {
        // Drops the level of the previous case, so the second count starts from a new bow and
        // guide line.
        engine.reset();
        Open("sp_one_gate.json");
        PlayerData::aimAssist = c.assist;
        EXPECT_EQ(DotsShownWhileAiming(), c.dots) << "aim assist " << c.assist;
    }
}

TEST_F(AccessibilitySettingsTest, WithLessMotionTheEndCameraCutsToTheHero) {
    Open("sp_one_gate.json");
    PlayerData::lessMotion = 1;
    motion::Apply();
    Camera* zoom = mode->zoomCamera.get();
    ASSERT_NE(zoom, nullptr);
    auto* swing = zoom->GetComponent<TweenPosition>();
    ASSERT_NE(swing, nullptr);
    EXPECT_TRUE(swing->decorative);
    // Taken before the pin is struck, to prove later that the camera moved at all.
    const Vector3 start = zoom->transform().position();
    Strike(Pin("gate"));
    // Waits at most 900 frames and stops in the frame the end camera comes on; the ASSERT below
    // tells a win from a wait that ran out.
    for (int frame = 0; frame < 900 && !zoom->gameObject().activeSelf(); ++frame) Frames(1);
    ASSERT_TRUE(zoom->gameObject().activeSelf()) << "the level was won and the end camera taken";
    // One frame is enough for a cut, while a swing would still be on its way to its end point.
    Frames(1);
    EXPECT_NE(zoom->transform().position(), start);
    EXPECT_EQ(zoom->transform().position(), swing->to) << "no swing: the camera stands at the hero at once";
    EXPECT_FLOAT_EQ(motion::FadeSeconds(0.9f), 0.3f);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The keys make the drag a finger makes: each sequence shoots the arrow an equal drag shoots.
class KeyboardAimTest : public LevelSceneTest<SavePeopleMode> {
protected:
    KeyboardAimTest()
        : LevelSceneTest(PlayerData::MODE_GAME::SAVE_PEOPLE, kSavePeopleScene, kSavePeopleSceneIndex, BuildSavePeopleScene) {}

    // The velocity of the arrow in flight, a few frames after the release.
    Vector2 ArrowVelocity() {
        Frames(3);
        for (Arrow* arrow : Scene::FindObjectsOfType<Arrow>()) {
            if (auto* body = arrow->GetComponent<Rigidbody2D>(); body && arrow->flying) return body->velocity();
        }
        // ADD_FAILURE, since a gtest ASSERT cannot be used in a function that returns a value.
        ADD_FAILURE() << "no arrow in flight";
        return {};
    }
};

struct KeyCase {
    const char* name;
    std::vector<std::pair<Key, bool>> keys;  // before Space; the bool is Shift
    float angle, force;                      // the aim they make
};

TEST_F(KeyboardAimTest, EachKeySequenceShootsAsTheSameDrag) {
    // The aim starts at angle 10 and force 0.8. Five Left presses add 5, one degree each, and a
    // single press with Shift takes off 5. Two Down presses take off 0.1, so 0.05 each; five Up
    // presses at that step would reach 1.05, which shows the force stops at 1.
    const std::vector<KeyCase> cases = {
        {"as it stands", {}, 10, 0.8f},
        {"turned up five presses", {{Key::Left, false}, {Key::Left, false}, {Key::Left, false}, {Key::Left, false}, {Key::Left, false}}, 15, 0.8f},
        {"turned down with shift", {{Key::Right, true}}, 5, 0.8f},
        {"full force", {{Key::Up, false}, {Key::Up, false}, {Key::Up, false}, {Key::Up, false}, {Key::Up, false}}, 10, 1.0f},
        {"softer", {{Key::Down, false}, {Key::Down, false}}, 10, 0.7f},
    };
    for (const KeyCase& c : cases) {
        engine.reset();
        Open("sp_one_gate.json");
        KeyboardAim* keys = Scene::FindObjectOfType<KeyboardAim>();
        ASSERT_NE(keys, nullptr) << "the level's aim takes keys";
        for (const auto& [key, shift] : c.keys) Input::OnKeyPressed().Raise(key, shift);
        // The untouched aim is released at once; the drag below is held for the same number of
        // frames.
        const int held = c.keys.empty() ? 0 : 4;  // frames the aim is held before the release
        Frames(held);
        Input::OnKeyPressed().Raise(Key::Space, false);
        EXPECT_NEAR(keys->angle, c.angle, 1e-3) << c.name;
        EXPECT_NEAR(keys->force, c.force, 1e-3) << c.name;
        // Read before the reset below, which ends the level that keys belongs to.
        const Vector2 pull = keys->PullPoint();
        const Vector2 byKeys = ArrowVelocity();

        engine.reset();
        Open("sp_one_gate.json");
        Input::PushPointer({PointerEvent::Type::Down, 0, KeyboardAim::kPress});
        Input::PushPointer({PointerEvent::Type::Move, 0, pull});
        Frames(held);
        Input::PushPointer({PointerEvent::Type::Up, 0, pull});
        const Vector2 byDrag = ArrowVelocity();
        EXPECT_NEAR(byKeys.x, byDrag.x, 1e-3) << c.name;
        EXPECT_NEAR(byKeys.y, byDrag.y, 1e-3) << c.name;
        // Two arrows that stand still would agree as well, so the shot must also have speed.
        EXPECT_GT(byKeys.magnitude(), 1) << c.name;
    }
}

}  // namespace
}  // namespace velmora
