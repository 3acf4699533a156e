// The recorder follows one pressed pointer at the level's clock: a mouse passing over with
// nothing pressed and a second finger are not inputs; the list it writes reads back the same.
#include "game/level/InputRecorder.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/RecordedInputs.hpp"

namespace velmora {
namespace {

TEST(InputRecorderTest, FollowsThePressedPointerAndWritesWhatReadsBack) {
    float now = 0;
    std::vector<ReplayInput> heard;
    {
        InputRecorder recorder([&now] { return now; });
        const auto push = [&](PointerEvent::Type type, int finger, Vector2 at, float t) {
            now = t;
            Input::PushPointer({type, finger, at});
        };
        push(PointerEvent::Type::Move, 0, {100, 100}, 0.1f);  // the mouse passing over
        push(PointerEvent::Type::Down, 0, {960, 540}, 0.5f);
        push(PointerEvent::Type::Down, 1, {10, 10}, 0.52f);   // a second finger
        push(PointerEvent::Type::Move, 1, {20, 20}, 0.53f);
        push(PointerEvent::Type::Move, 0, {760.123f, 600}, 0.55f);
        push(PointerEvent::Type::Up, 1, {20, 20}, 0.56f);
        push(PointerEvent::Type::Up, 0, {760.123f, 600}, 0.8f);
        heard = recorder.inputs();
    }
    Input::Clear();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, ReplayInput::Kind::Down);
    EXPECT_EQ(heard[0].point, (Vector2{960, 540})) << "canvas pixels, y down";
    EXPECT_EQ(heard[1].kind, ReplayInput::Kind::Drag);
    EXPECT_FLOAT_EQ(heard[1].point.y, 480);
    EXPECT_EQ(heard[2].kind, ReplayInput::Kind::Up);
    EXPECT_FLOAT_EQ(heard[2].t, 0.8f);

    const nlohmann::json written = nlohmann::json::parse(R"({"inputs": )" + RecordedInputsJson(heard) + "}");
    EXPECT_EQ(written["inputs"].size(), 3u);
    EXPECT_EQ(written["inputs"][1]["drag"][0], 760.12);
    EXPECT_EQ(written["inputs"][2]["up"], true);
}

}  // namespace
}  // namespace velmora
