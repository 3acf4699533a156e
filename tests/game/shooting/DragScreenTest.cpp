/*
 * Feeds raw pointer events to the touch area and checks what comes out. DragScreen turns a press,
 * a move and a release into three events, which the fixture writes to `log` as text, in order.
 * PlayerController, tested by the second group on the same fixture, turns them into a line in the
 * world and a force. No hero is present, so nothing can be shot. Each event gets a frame of its
 * own, and positions are screen pixels unless ScreenOf has converted them.
 */
#include <gtest/gtest.h>

#include "game/shooting/DragScreen.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/shooting/ShootingFixture.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The touch area and the controller with no hero: what the finger alone does.
class DragScreenTest : public ShootingWorld {
protected:
    // The log subscribes before the first frame, so it holds all events the tests cause.
    DragScreenTest() {
        controller = &MakeAimControl(scene());
        dragger = controller->dragger.get();
        dragger->onDragStart.Subscribe([this](Vector3 at) { log.push_back("start " + Text(at)); });
        dragger->onDragging.Subscribe([this](Vector3 at) { log.push_back("drag " + Text(at)); });
        dragger->onDragEnd.Subscribe([this] { log.push_back("end"); });
        engine.Step();
    }

    // Cuts off the fractions, so it suits the whole pixel values used here. A value such as 299.99
    // would be written as 299.
    static std::string Text(Vector3 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + "," +
               std::to_string(static_cast<int>(v.z));
    }
    // Takes pixels, not world units. `pointer` tells fingers apart.
    void Send(PointerEvent::Type type, Vector2 at, int pointer = 0) {
        Input::PushPointer({type, pointer, at});
        engine.Step();
    }
    // Screen pixels of a world point.
    Vector2 ScreenOf(Vector2 world) const { return camera->WorldToScreenPoint({world.x, world.y, 0}).xy(); }

    PlayerController* controller = nullptr;
    DragScreen* dragger = nullptr;
    std::vector<std::string> log;
};

TEST_F(DragScreenTest, APressADragAndAReleaseBecomeTheThreeEvents) {
    Send(PointerEvent::Type::Down, {400, 300});
    // About 2.2 pixels from the press, too little to count as a drag, so the log shows no entry
    // for it.
    Send(PointerEvent::Type::Move, {402, 301});  // inside the drag threshold
    Send(PointerEvent::Type::Move, {300, 250});
    Send(PointerEvent::Type::Up, {300, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"start 400,300,0", "drag 300,250,0", "end"}));
    // The drag starts from the press itself and not from the point where the threshold was passed.
    EXPECT_EQ(dragger->startDrag, (Vector3{400, 300, 0}));
    EXPECT_EQ(dragger->endDrag, (Vector3{300, 250, 0}));
    EXPECT_FALSE(dragger->dragging);
}

TEST_F(DragScreenTest, ASecondFingerDoesNotStartAnotherDrag) {
    Send(PointerEvent::Type::Down, {400, 300}, 1);
    // The second press comes while the first finger is still down, and must neither start a drag
    // nor end the one in progress.
    Send(PointerEvent::Type::Down, {900, 600}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start 400,300,0"}));
    EXPECT_TRUE(dragger->dragging);
}

TEST_F(DragScreenTest, WhileDraggingIsOffNothingHappens) {
    // Switched off before the press, so not even the start is heard. The next test switches it off
    // halfway, which leaves the press unfinished.
    dragger->SetCanDragSreen(false);
    Send(PointerEvent::Type::Down, {400, 300});
    Send(PointerEvent::Type::Move, {300, 250});
    Send(PointerEvent::Type::Up, {300, 250});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(controller->line->gameObject().activeSelf()) << "no line";
}

TEST_F(DragScreenTest, SwitchedOffDuringAPressTheReleaseIsIgnored) {
    Send(PointerEvent::Type::Down, {400, 300});
    Send(PointerEvent::Type::Move, {300, 250});
    dragger->SetCanDragSreen(false);
    Send(PointerEvent::Type::Up, {300, 250});
    // The drag stays the last entry: no "end" follows, so listeners are never told that this press
    // is over.
    EXPECT_EQ(log.back(), "drag 300,250,0");
    EXPECT_TRUE(dragger->dragging) << "the press stays in progress";
    EXPECT_TRUE(controller->line->gameObject().activeSelf()) << "the line is not hidden here";
}


}  // namespace

namespace {

using PlayerControllerTest = DragScreenTest;

TEST_F(PlayerControllerTest, TheLineRunsFromThePressToTheFingerInTheWorld) {
    const LineRenderer& line = *controller->line;
    EXPECT_EQ(controller->startCircle->gameObject().GetComponent<ShapeRenderer>()->color, Color::Green());
    EXPECT_EQ(controller->endCircle->gameObject().GetComponent<ShapeRenderer>()->color, Color::Green());

    Send(PointerEvent::Type::Down, ScreenOf({-10, 4}));
    EXPECT_TRUE(line.gameObject().activeSelf());
    // The press gives the line a single point, and the first drag adds the second. Both circles
    // then sit on the ends of the line.
    ASSERT_EQ(line.positionCount(), 1);
    EXPECT_NEAR(line.GetPosition(0).x, -10, 1e-3f);
    EXPECT_NEAR(line.GetPosition(0).y, 4, 1e-3f);
    // The line is drawn at z = 10, whatever the depth of the play area.
    EXPECT_FLOAT_EQ(line.GetPosition(0).z, 10);
    EXPECT_EQ(controller->endCircle->position(), line.GetPosition(0));

    Send(PointerEvent::Type::Move, ScreenOf({-16, 2}));
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_NEAR(line.GetPosition(1).x, -16, 1e-3f);
    EXPECT_NEAR(line.GetPosition(1).y, 2, 1e-3f);
    EXPECT_EQ(controller->startCircle->position(), line.GetPosition(0));
    EXPECT_EQ(controller->endCircle->position(), line.GetPosition(1));

    Send(PointerEvent::Type::Up, ScreenOf({-16, 2}));
    EXPECT_FALSE(line.gameObject().activeSelf());
    // Hiding the line leaves its points in place, so code reading it after a release still sees
    // the old drag.
    EXPECT_EQ(line.positionCount(), 2) << "the next press resets it";
}

TEST_F(PlayerControllerTest, TheForceGrowsWithTheDragUpToTwelveAndAHalfUnits) {
    struct Case {
        float length, force;
    } cases[] = {{0, 0}, {3.125f, 0.25f}, {6.25f, 0.5f}, {12.5f, 1}, {20, 1}};
    for (const Case& c : cases) {
        Send(PointerEvent::Type::Down, ScreenOf({0, 0}));
        // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the slanted drag is
        // exactly `length` long. This shows that the distance counts and not x or y alone.
        Send(PointerEvent::Type::Move, ScreenOf({-c.length * 0.6f, -c.length * 0.8f}));
        if (c.length == 0) {
            // A move to the press point itself is no drag, so the line keeps its single point and
            // the force must come out as 0.
            EXPECT_EQ(controller->line->positionCount(), 1);
        }
        // Read while the press is held, since the release that follows is sent at a different
        // point.
        EXPECT_NEAR(controller->DraggingForce(), c.force, 1e-3f) << c.length;
        Send(PointerEvent::Type::Up, ScreenOf({0, 0}));
    }
}

}  // namespace
