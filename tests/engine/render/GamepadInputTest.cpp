// A gamepad plugged in while the game runs, pressed and pulled out, as the player's keys see it:
// A (and the right trigger, once per pull) is Space, B is back, the D-pad moves the focus only,
// the left stick raises its tilt (y up) once it leaves its rest.
#include "engine/render/GamepadInput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/VirtualGamepad.hpp"

namespace velmora {
namespace {

class GamepadInputTest : public ::testing::Test {
protected:
    GamepadInputTest() : render(testing::MakeOffscreenWindow()) {
        Input::OnKeyPressed().Subscribe(keyHandler);
        Input::OnBack().Subscribe(backHandler);
        Input::OnStick().Subscribe(stickHandler);
    }
    ~GamepadInputTest() override {
        Input::OnKeyPressed().Unsubscribe(keyHandler);
        Input::OnBack().Unsubscribe(backHandler);
        Input::OnStick().Unsubscribe(stickHandler);
        Input::Clear();
    }

    // The window's event pump, as it runs each frame.
    void Pump() { render.ProcessInput(); }

    RenderSystem render;
    GamepadInput& pads = (render.EnableGamepads(), *render.gamepads());
    std::vector<Key> keys;
    int backs = 0;
    std::vector<Vector2> tilts;
    Delegate<Key, bool> keyHandler{[this](Key key, bool) { keys.push_back(key); }};
    Delegate<> backHandler{[this] { ++backs; }};
    Delegate<Vector2> stickHandler{[this](Vector2 tilt) { tilts.push_back(tilt); }};
};

TEST_F(GamepadInputTest, APadPluggedInPlaysAsTheKeysAndIsLetGoWhenPulledOut) {
    ASSERT_TRUE(pads.started());
    {
        VirtualGamepad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        Pump();
        EXPECT_EQ(pads.connected(), 1) << "plugged in while the game runs";

        pad.Tap(VirtualGamepad::Button::A);
        pad.Tap(VirtualGamepad::Button::DpadUp);
        pad.Tap(VirtualGamepad::Button::DpadRight);
        Pump();
        EXPECT_EQ(keys, (std::vector<Key>{Key::Space, Key::FocusUp, Key::FocusRight}));
        pad.Tap(VirtualGamepad::Button::B);
        Pump();
        EXPECT_EQ(backs, 1);

        keys.clear();
        pad.Set(VirtualGamepad::Axis::RightTrigger, 1);
        Pump();
        pad.Set(VirtualGamepad::Axis::RightTrigger, 0.9f);
        Pump();
        pad.Set(VirtualGamepad::Axis::RightTrigger, 0);
        Pump();
        pad.Set(VirtualGamepad::Axis::RightTrigger, 1);
        Pump();
        EXPECT_EQ(keys, (std::vector<Key>{Key::Space, Key::Space})) << "one shot per pull of the trigger";

        pad.Set(VirtualGamepad::Axis::LeftX, 0.1f);
        Pump();
        EXPECT_TRUE(tilts.empty()) << "a stick near its rest aims nothing";
        pad.Set(VirtualGamepad::Axis::LeftX, 0.6f);
        pad.Set(VirtualGamepad::Axis::LeftY, -0.6f);  // up, as a pad reports it
        Pump();
        ASSERT_FALSE(tilts.empty());
        EXPECT_NEAR(tilts.back().x, 0.6f, 0.01f);
        EXPECT_NEAR(tilts.back().y, 0.6f, 0.01f) << "up on the stick is up on the screen";
    }
    Pump();
    EXPECT_EQ(pads.connected(), 0) << "pulled out";
}

}  // namespace
}  // namespace velmora
