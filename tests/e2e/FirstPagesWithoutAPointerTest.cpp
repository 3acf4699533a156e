// The first page of each mode won without a pointer, in the shipped gameplay scenes: each shot
// of a level's recorded solution made again, when the recording made it, with the keys (the
// arrows to the nearest degree and 5 % of force, then Space) or with a virtual gamepad (the
// stick pushed the shot's way as far as its force, let go, then A).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/GameplayFixture.hpp"
#include "engine/core/Paths.hpp"
#include "engine/render/VirtualGamepad.hpp"
#include "game/level/RecordedInputs.hpp"
#include "game/shooting/KeyboardAim.hpp"

namespace velmora {
namespace {

enum class Hands { Keys, Gamepad };

struct Page {
    const char* mode;
    Hands hands;
};

void PrintTo(const Page& page, std::ostream* out) { *out << page.mode << (page.hands == Hands::Keys ? " keys" : " gamepad"); }

// A shot as the keys and the stick make it: the way the arrow goes (degrees) and the force.
struct Aim {
    float degrees;
    float force;
};

Aim AimOf(const RecordedShot& shot) {
    // Recorded points are y down; the arrow goes from the finger back towards the press.
    const Vector2 pull{shot.release.x - shot.press.x, shot.press.y - shot.release.y};
    const float degrees = std::atan2(-pull.y, -pull.x) * Mathf::Rad2Deg;
    return {std::fmod(degrees + 360.0f, 360.0f), std::min(1.0f, pull.magnitude() / KeyboardAim::kFullPull)};
}

class FirstPagesWithoutAPointerTest : public testing::GameplayTest, public ::testing::WithParamInterface<Page> {
protected:
    FirstPagesWithoutAPointerTest() { withGamepads = GetParam().hands == Hands::Gamepad; }

    void Press(Key key, bool shift = false) { Input::OnKeyPressed().Raise(key, shift); }

    void ShootWithKeys(const Aim& aim) {
        const KeyboardAim* keys = Scene::FindObjectOfType<KeyboardAim>();
        ASSERT_NE(keys, nullptr);
        // The first press starts the aim where the keys start it; then the turn, whole
        // degrees (5 at a time with Shift), and the force, 5 % at a time.
        Press(Key::Up);
        Press(Key::Down);
        float turn = std::remainder(aim.degrees - keys->angle, 360.0f);
        const bool left = turn > 0;
        turn = std::abs(turn);
        for (; turn >= 5; turn -= 5) Press(left ? Key::Left : Key::Right, true);
        for (int i = static_cast<int>(std::lround(turn)); i > 0; --i) Press(left ? Key::Left : Key::Right);
        const int steps = static_cast<int>(std::lround((aim.force - keys->force) / KeyboardAim::kForceStep));
        for (int i = 0; i < std::abs(steps); ++i) Press(steps > 0 ? Key::Up : Key::Down);
        engine->Step();
        StepSeconds(0.15f);  // the hero draws as a finger would
        Press(Key::Space);
        engine->Step();
    }

    void ShootWithPad(VirtualGamepad& pad, const Aim& aim) {
        const float rad = aim.degrees * Mathf::Deg2Rad;
        pad.Set(VirtualGamepad::Axis::LeftX, aim.force * std::cos(rad));
        pad.Set(VirtualGamepad::Axis::LeftY, -aim.force * std::sin(rad));  // a pad's y is down
        engine->Step();
        pad.Set(VirtualGamepad::Axis::LeftX, 0);
        pad.Set(VirtualGamepad::Axis::LeftY, 0);
        StepSeconds(0.15f);
        pad.Tap(VirtualGamepad::Button::A);
        engine->Step();
        engine->Step();
    }
};

TEST_P(FirstPagesWithoutAPointerTest, WinsEveryLevel) {
    std::optional<VirtualGamepad> pad;
    if (GetParam().hands == Hands::Gamepad) {
        pad.emplace();
        ASSERT_TRUE(pad->attached()) << pad->error();
        engine->Step();
    }
    for (int level = 1; level <= 8; ++level) {
        const std::string name = std::string(GetParam().mode) + "/0" + std::to_string(level) + ".solution.json";
        SCOPED_TRACE(name);
        const ReplayFile replay = Replay(name);
        std::string error;
        const auto shots = LoadRecordedShots(Paths::GameDataDir() / "levels" / name, error);
        ASSERT_TRUE(shots) << error;
        OpenLevel(replay);
        for (const RecordedShot& shot : *shots) {
            while (LevelReport::Find() && LevelReport::Find()->levelTime() + 1e-4f < shot.t && !ResultScreenUp()) engine->Step();
            if (pad) {
                ShootWithPad(*pad, AimOf(shot));
            } else {
                ShootWithKeys(AimOf(shot));
            }
        }
        for (int frame = 0; frame < 45 * 60 && !ResultScreenUp(); ++frame) engine->Step();
        const LevelReport* report = LevelReport::Find();
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->levelOutcome().kind, LevelOutcome::Kind::Win) << report->levelOutcome().kindName();
        MaybeSave(std::string(GetParam().mode) + "-" + std::to_string(level) + (pad ? "-pad" : "-keys"));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstPagesWithoutAPointerTest,
                         ::testing::Values(Page{"save_people", Hands::Keys}, Page{"get_gold", Hands::Keys},
                                           Page{"kill_enemy", Hands::Keys}, Page{"save_people", Hands::Gamepad},
                                           Page{"get_gold", Hands::Gamepad}, Page{"kill_enemy", Hands::Gamepad}),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return std::string(info.param.mode) + (info.param.hands == Hands::Keys ? "_Keys" : "_Gamepad");
                         });

}  // namespace
}  // namespace velmora
