// The whole aim, through the touch area: a hero on a ledge, a pool of water, a one-way
// pin, a back-and-forth pin, a rotating pin and a wall overhead. Every shot here is made
// with pointer events, as a player makes it.
#include <gtest/gtest.h>

#include "engine/tween/TweenRotation.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/showcases/ShootingShowcase.hpp"
#include "game/shooting/DragScreen.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/shooting/ShootingFixture.hpp"
#include "game/shooting/TrajectoryPredictor.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The press point of the drags below. The shot goes opposite to the drag, so a finger left of this
// point, such as kPress - {13, 0}, shoots towards +x.
constexpr Vector2 kPress{-20, -2};
// These target points must move together with the blocks and pins in Build. The water block,
// centred at y = -21 and 2 high, has its surface at -20, so this point lies half a unit below it.
constexpr Vector2 kWaterAt{-10, -20.5f};
constexpr Vector2 kOneWayPinAt{2, -17};
constexpr Vector2 kBackAndForthPinAt{16, -2};
constexpr Vector2 kRotatingPinAt{30, 15};
// The middle of the wall's lower face: the block is centred at y = 27 and 3 high, so its underside
// is at 27 - 1.5 = 25.5.
constexpr Vector2 kWallAt{-5, 25.5f};

// Holds one built level plus the counters its events feed. A test calls Build first, then shoots
// either by hand with DragTo and Send or through ShootAt, steps the engine, and reads `landings`,
// `shots` and the slide counts.
class AimHarness : public ShootingWorld {
protected:
    // `weapon`: 0 the yew bow (one arrow), 10 the elven bow (three), 4 the crossbow (two volleys).
    void Build(int weapon = 0) {
        // The ledge ends at x = -30, where the floor begins, and its top at y = -18 is 4 above the
        // floor's top at -22. The hero is spawned above the ledge at x = -40.
        MakeBlock("Untagged", {-43, -24.5f}, {26, 13});  // the ledge
        MakeBlock("Untagged", {13, -27}, {86, 10});      // the floor
        MakeBlock("DynamicParticleWater", {-10, -21}, {10, 2});
        MakeBlock("Wall", {-5, 27}, {24, 3});

        PinSettings oneWay;
        oneWay.start = {kOneWayPinAt.x, kOneWayPinAt.y, 0};
        // The slide ends 12 units up, at y = -17 + 12 = -5, which is the height the one-way tests
        // wait for.
        oneWay.target = oneWay.start + Vector3{0, 12, 0};
        oneWay.angle = 90;
        oneWay.length = 8;
        oneWay.notSetAstar = true;
        BuildNail(scene().CreateObject("OneWayPin"), oneWay);
        PinSettings backAndForth;
        backAndForth.start = {kBackAndForthPinAt.x, kBackAndForthPinAt.y, 0};
        // One slide leads from y = -2 up to y = 8, and with `moveBack` the next hit brings it down
        // again.
        backAndForth.target = backAndForth.start + Vector3{0, 10, 0};
        backAndForth.angle = 90;
        backAndForth.length = 10;
        backAndForth.moveBack = true;
        backAndForth.notSetAstar = true;
        BuildNail(scene().CreateObject("BackAndForthPin"), backAndForth);
        PinSettings rotating;
        rotating.position = {30, 22, 0};
        // For this pin `start` and `target` are angles, not places: it turns 25 degrees, from -90
        // to -65, so its z angle only has to rise.
        rotating.start = {0, 0, -90};
        rotating.target = {0, 0, -65};
        rotating.length = 10;
        rotating.duration = 0.6f;
        BuildNailRotate(scene().CreateObject("RotatingPin"), rotating);

        controller = &MakeAimControl(scene());
        engine.Step();
        hero = SpawnArcher({-40, -13.2f, 0}, Player_Side::Left, 0, weapon, drawerPrefab.get());
        // ASSERT_NE returns from the function it stands in, so Build has to stay void. A failure
        // here leaves Build early but does not by itself stop the calling test.
        ASSERT_NE(hero, nullptr);
        controller->archer = hero;
        // A landing is kept as the pair {nail, wall}: {true, false} is a pin, {false, true} a wall
        // or a miss, {false, false} water.
        hero->OnStickmanFireArrow.Subscribe([this](bool nail, bool wall) { landings.push_back({nail, wall}); });
        // Counts releases, not arrows: ShootAt expects exactly one more even from the bow that
        // fires three arrows at once.
        hero->OnStickmanOneArow.Subscribe([this] { ++shots; });
        // The two sliding pins are told apart by `isMoveBack` alone, so a second pin of either
        // kind would overwrite the first one's handle and share its slide counter.
        for (Nail* nail : Scene::FindObjectsOfType<Nail>()) {
            (nail->isMoveBack ? backAndForthPin : oneWayPin) = nail;
            nail->OnReadyFindPath.Subscribe([this, nail] { ++(nail->isMoveBack ? backAndForthSlides : oneWaySlides); });
        }
        rotatingPin = Scene::FindObjectOfType<NailRotate>();
        RunSeconds(0.3f);  // the hero lands on its ledge
    }

    // Follows `hero` and its weapon without a check, so it may be used only after Build has
    // succeeded.
    Bow& bow() { return *hero->holdingWeapon; }
    // Takes a world point and turns it into screen pixels, as pointer events carry pixels. The
    // frame stepped after the push lets one event be handled before the next is sent.
    void Send(PointerEvent::Type type, Vector2 world) {
        Input::PushPointer({type, 0, camera->WorldToScreenPoint({world.x, world.y, 0}).xy()});
        engine.Step();
    }
    // A press at `kPress`, then the finger at `finger` for a few frames.
    void DragTo(Vector2 finger) {
        // The press is still held when this returns, so a test can look at the guide line and the
        // pose before it sends the Up itself.
        Send(PointerEvent::Type::Down, kPress);
        for (int i = 0; i < 4; ++i) Send(PointerEvent::Type::Move, finger);
    }
    // A steered shot at a point, let go once the weapon points on the arc there.
    void ShootAt(Vector2 target) {
        // A new scripted player is made for each shot and holds a single entry in `shots`, with
        // the press at the same kPress the hand-made drags use.
        auto& player = scene().CreateObject("Player").AddComponent<ScriptedArcher>();
        player.archer = hero;
        player.shots = {{0, target, kPress, 13, 0.1f}};
        // Compared with the count before the call, so that a second ShootAt in the same test also
        // waits for its own release.
        const int before = shots;
        // At the sixty steps a second that RunUntilLandings reckons with, 240 steps give the
        // player four seconds to let go. The loop ends at the first release, so later volleys and
        // the flight are still to come.
        for (int i = 0; i < 240 && shots == before; ++i) engine.Step();
        ASSERT_EQ(shots, before + 1) << "the scripted player let go";
        // Removed so that the next ShootAt does not find two scripted players steering one hero.
        Destroy(&player.gameObject());
    }
    // Runs until `count` landings have been heard, or the time is up.
    void RunUntilLandings(std::size_t count, float seconds = 3) {
        // `count` is the total since the test began, not the number of new landings: a second shot
        // waits for 2. Running out of time is not a failure here, so callers check `landings`
        // themselves.
        for (int i = 0; i < static_cast<int>(seconds * 60) && landings.size() < count; ++i) engine.Step();
    }

    PlayerController* controller = nullptr;
    Stickman* hero = nullptr;
    // These are Refs, which turn false once their object is destroyed. Build fills them in.
    Ref<Nail> oneWayPin, backAndForthPin;
    Ref<NailRotate> rotatingPin;
    int shots = 0, oneWaySlides = 0, backAndForthSlides = 0;
};

// Press and release fall on the same point with no move between, so there is no drag and no force.
// The line still has to appear on the press and vanish on the release.
TEST_F(AimHarness, ATapShootsNothing) {
    Build();
    Send(PointerEvent::Type::Down, kPress);
    EXPECT_TRUE(controller->line->gameObject().activeSelf()) << "the line shows for the moment of the press";
    Send(PointerEvent::Type::Up, kPress);
    RunSeconds(0.5f);
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_FALSE(controller->line->gameObject().activeSelf());
}

TEST_F(AimHarness, TheDragsLengthSetsTheForceTheHeroAimsWith) {
    Build();
    // Half force: the guide dots are half as far apart as at full force.
    const float fullStep = bow().bowMaxVelocity * GuideLineDrawer::kDotInterval;
    // Full force needs a drag of 12.5 units: 6.25 / 12.5 = 0.5, while 20 / 12.5 = 1.6 is cut to 1.
    struct Case {
        float length, force;
    } cases[] = {{6.25f, 0.5f}, {20, 1}};
    for (const Case& c : cases) {
        DragTo(kPress - Vector2{c.length, 0});
        EXPECT_NEAR(controller->DraggingForce(), c.force, 1e-3f);
        const GuideLineDrawer& line = *bow().drawer[0];
        // The gap between the first two dots is the distance flown in one dot interval, so it
        // grows in step with the launch speed. The 5% slack leaves room for the bend of the arc.
        const float step = Vector3::Distance(line.dots[0]->position(), line.dots[1]->position());
        EXPECT_NEAR(step, fullStep * c.force, fullStep * 0.05f) << c.length;
        // The release is sent at kPress rather than at the finger and must still shoot: the aim
        // comes from the last Move, not from where the finger lifts.
        Send(PointerEvent::Type::Up, kPress);
        RunSeconds(1.0f);
    }
    EXPECT_EQ(shots, 2);
}

// Drags exactly along an axis: the arrow leaves the way the guide line points, and the hero
// faces it (a direction with x = 0 gives the side Right, mirrored).
struct AxisAim {
    const char* name;
    Vector2 drag;  // finger minus press
    Vector2 aim;   // the way the arrow must go
    float scaleX;
    // GoogleTest looks for this function when it prints a parameter. Without it a failing row
    // would be shown as raw bytes.
    friend void PrintTo(const AxisAim& row, std::ostream* out) { *out << row.name; }
};
class AxisAimTest : public AimHarness, public ::testing::WithParamInterface<AxisAim> {};

TEST_P(AxisAimTest, FiresWhereTheGuideLinePoints) {
    const AxisAim& row = GetParam();
    Build();
    DragTo(kPress + row.drag);
    // Checked while the press is held, since the hero turns during the drag and not at the
    // release.
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, row.scaleX);
    // A shoot point fires along its negative up axis, hence the minus sign.
    const Vector2 guide = (-bow().shootPositions[0]->up()).xy().normalized();
    Send(PointerEvent::Type::Up, kPress);
    // Send steps one frame after the Up, and the arrow must exist by the end of that frame.
    ASSERT_EQ(Arrows().size(), 1u);
    const Vector2 flight = Arrows()[0]->GetComponent<Rigidbody2D>()->velocity().normalized();
    // Both directions have length 1, so a dot product above 0.9 means less than about 26 degrees
    // between them.
    EXPECT_GT(Vector2::Dot(guide, row.aim), 0.9f) << "guide " << guide.x << ", " << guide.y;
    EXPECT_GT(Vector2::Dot(flight, row.aim), 0.9f) << "flight " << flight.x << ", " << flight.y;
}

// In each row the drag is the reverse of the aim: pulling the finger down by 13 shoots up. The
// last argument makes the test names, which must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(AimHarness, AxisAimTest,
                         ::testing::Values(AxisAim{"TowardsPlusX", {-13, 0}, {1, 0}, 1},
                                           AxisAim{"TowardsMinusX", {13, 0}, {-1, 0}, -1},
                                           AxisAim{"Up", {0, -13}, {0, 1}, -1},
                                           AxisAim{"Down", {0, 13}, {0, -1}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An arrow off the play area goes once it is two seconds old and lands then as a miss, once,
// as a wall hit would.
TEST_F(AimHarness, AnArrowShotOutOfTheAreaGoesOnlyOnceItIsTwoSecondsOldAndLandsAsAMiss) {
    Build();
    // A drag of {13, -4} aims along {-13, 4}, to the left and slightly up.
    DragTo(kPress + Vector2{13, -4});  // back over the ledge, away from everything
    Send(PointerEvent::Type::Up, kPress);
    ASSERT_EQ(Arrows().size(), 1u);
    const Ref<Arrow> arrow = Arrows()[0];
    while (arrow && arrow->aliveTime < 1.9f) engine.Step();
    // The loop above stops at 1.9 s, or sooner if the arrow is gone, so this tells an arrow
    // removed too early from one still waiting for its two seconds.
    ASSERT_TRUE(arrow) << "out of the area well before, and still kept";
    EXPECT_TRUE(arrow->CheckOutOfBox());
    EXPECT_TRUE(landings.empty());
    // Carries the age from 1.9 s to about 2.1 s, past the limit.
    RunSeconds(0.2f);
    EXPECT_FALSE(arrow);
    // The extra half second would let a second report show up before the count is checked.
    RunSeconds(0.5f);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0], (Landing{false, true}));
}

TEST_F(AimHarness, DraggingSwitchedOffDuringAPressIgnoresTheRelease) {
    Build();
    DragTo(kPress - Vector2{13, 0});
    // Without this line the same drag and release would shoot. With it the Up is dropped whole, so
    // `dragging` also stays true.
    controller->dragger->SetCanDragSreen(false);
    Send(PointerEvent::Type::Up, kPress);
    RunSeconds(0.5f);
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_TRUE(controller->dragger->dragging);
}

TEST_F(AimHarness, TheGuideDotsFollowTheArrowsFlightFromTheReleaseBone) {
    Build();
    // The drag is about 13.3 units long, past the 12.5 for full force, which is why the expected
    // path can use `bowMaxVelocity` unscaled.
    DragTo(kPress - Vector2{13, 3});
    const GuideLineDrawer& line = *bow().drawer[0];
    ASSERT_EQ(ActiveDots(line), bow().aimRange);
    const Vector2 start = hero->anima->shoot().xy();
    const Vector2 velocity = (-bow().shootPositions[0]->up()).xy().normalized() * bow().bowMaxVelocity;
    for (int i = 0; i < bow().aimRange; ++i) {
        // Dot i stands where the arrow should be 0.02 * i seconds after leaving the bone; dot 4 is
        // therefore the place for 0.08 s, used again further down.
        const Vector2 expected = TrajectoryPredictor::CalculatePosition(0.02f * static_cast<float>(i), velocity, start);
        EXPECT_NEAR(Vector2::Distance(line.dots[static_cast<std::size_t>(i)]->position().xy(), expected), 0, 0.05f) << i;
    }
    // And the arrow flies through them.
    Send(PointerEvent::Type::Up, kPress);
    ASSERT_EQ(Arrows().size(), 1u);
    const Arrow& arrow = *Arrows()[0];
    // The dots are read after the release, so the check relies on hidden dots keeping their last
    // positions.
    EXPECT_NEAR(Vector2::Distance(arrow.transform().position().xy(), line.dots[0]->position().xy()), 0, 0.3f);
    while (arrow.aliveTime < 0.08f - 1e-4f) engine.Step();
    // The age is a sum of small steps, and the loop's bound sits 1e-4 under 0.08 so that rounding
    // cannot cost one step more and carry the arrow past the dot.
    ASSERT_NEAR(arrow.aliveTime, 0.08f, 1e-4f);
    EXPECT_NEAR(Vector2::Distance(arrow.transform().position().xy(), line.dots[4]->position().xy()), 0, 0.2f);
}

TEST_F(AimHarness, ThreeShootPointsGiveThreeLinesAndThreeArrows) {
    Build(10);
    ASSERT_EQ(bow().numArrow, 3);
    DragTo(kPress - Vector2{13, 2});
    ASSERT_EQ(bow().drawer.size(), 3u);
    for (const auto& line : bow().drawer) EXPECT_EQ(ActiveDots(*line), bow().aimRange);
    // Compares the two outer lines at their fifth dot, where lines of different direction have had
    // room to part.
    EXPECT_NE(bow().drawer[0]->dots[4]->position(), bow().drawer[2]->dots[4]->position()) << "the lines fan out";
    Send(PointerEvent::Type::Up, kPress);
    const std::vector<Arrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    // Exact equality can hold only right after the release, before the different directions carry
    // the arrows apart.
    for (const Arrow* arrow : arrows) EXPECT_EQ(arrow->transform().position(), arrows[0]->transform().position());
    for (const auto& line : bow().drawer) EXPECT_EQ(ActiveDots(*line), 0);
}

TEST_F(AimHarness, AnArrowIntoAPinReportsOnceAndStartsOneSlide) {
    Build();
    ShootAt(kOneWayPinAt);
    RunUntilLandings(1);
    // Time for a second report or a second slide to show itself before the counts are checked.
    RunSeconds(0.5f);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0], (Landing{true, false}));
    EXPECT_EQ(oneWaySlides, 1);
    EXPECT_TRUE(oneWayPin->GetFlagMove());
    RunSeconds(1.0f);
    EXPECT_NEAR(oneWayPin->transform().position().y, oneWayPin->target.y, 1e-3f);
}

TEST_F(AimHarness, AVolleyIntoAOneWayPinSlidesItOnce) {
    Build(10);
    ShootAt(kOneWayPinAt);
    RunSeconds(2.0f);
    // How many of the three arrows land is left open. What matters is that the first landing is
    // the pin and that further hits add no slide.
    ASSERT_FALSE(landings.empty());
    EXPECT_EQ(landings[0], (Landing{true, false}));
    EXPECT_EQ(oneWaySlides, 1);
    EXPECT_NEAR(oneWayPin->transform().position().y, oneWayPin->target.y, 1e-3f);
}

TEST_F(AimHarness, AnArrowIntoAWallSticks) {
    Build();
    ShootAt(kWallAt);
    RunUntilLandings(1);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0], (Landing{false, true}));
    const Arrow& arrow = *Arrows()[0];
    const Vector3 stuck = arrow.transform().position();
    RunSeconds(0.5f);
    // Exact equality on purpose: a stuck arrow may not creep or sag at all.
    EXPECT_EQ(arrow.transform().position(), stuck);
}

TEST_F(AimHarness, AnArrowIntoWaterStops) {
    Build();
    ShootAt(kWaterAt);
    RunUntilLandings(1);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0], (Landing{false, false}));
}

// `state` names the next slide, not the current place: after the first hit the pin rests at y = 8
// with TargetToStart, after the second at y = -2 with StartToTarget.
TEST_F(AimHarness, TheBackAndForthPinIsBackWhereItStartedAfterTwoSlides) {
    Build();
    ShootAt(kBackAndForthPinAt);
    RunUntilLandings(1);
    RunSeconds(1.3f);
    ASSERT_EQ(backAndForthSlides, 1);
    EXPECT_EQ(backAndForthPin->state, Nail::State::TargetToStart);
    EXPECT_NEAR(backAndForthPin->transform().position().y, backAndForthPin->target.y, 1e-3f);
    // Its bar lets go at the first hit; the second arrow takes it by the handle.
    const Vector3 handle = backAndForthPin->transform().Find("Handle")->position();
    ShootAt(handle.xy());
    // Asks for 2 because the first landing is still in the list.
    RunUntilLandings(2);
    RunSeconds(1.3f);
    ASSERT_EQ(landings.size(), 2u);
    EXPECT_EQ(landings[1], (Landing{true, false}));
    EXPECT_EQ(backAndForthSlides, 2);
    EXPECT_EQ(backAndForthPin->state, Nail::State::StartToTarget);
    EXPECT_NEAR(backAndForthPin->transform().position().y, backAndForthPin->start.y, 1e-3f);
    // The move flag is clear again after the slide back, while the one-way pin is expected to have
    // it set after its hit.
    EXPECT_FALSE(backAndForthPin->GetFlagMove());
}

TEST_F(AimHarness, AHitDuringTheRotatingPinsWaitDoesNothing) {
    Build(4);  // two volleys, 0.1 s apart
    ASSERT_EQ(bow().repeatArrow, 2);
    // Returns at the first volley's release, so the second arrow, 0.1 s behind, flies during the
    // loop below.
    ShootAt(kRotatingPinAt);
    // The pin only ever turns one way while it swings: the second arrow does not restart it.
    float angle = rotatingPin->transform().eulerAngles().z, lowest = 1e9f;
    bool swinging = false, turnedBack = false;
    for (int i = 0; i < 120; ++i) {
        engine.Step();
        const float now = rotatingPin->transform().eulerAngles().z;
        if (rotatingPin->isRotating) swinging = true;
        // The turn from -90 to -65 makes the angle grow, so any drop beyond rounding means that
        // the swing was started afresh.
        if (now < angle - 1e-3f) turnedBack = true;
        angle = now;
        lowest = std::min(lowest, now);
    }
    EXPECT_TRUE(swinging);
    EXPECT_FALSE(turnedBack);
    EXPECT_GE(landings.size(), 2u) << "both arrows struck it";
    for (const Landing& landing : landings) EXPECT_EQ(landing, (Landing{true, false}));
    EXPECT_TRUE(rotatingPin->isRotated);
    // The angle is expected as -65 and not 295, so the comparisons in the loop never meet a jump
    // at a full turn.
    EXPECT_NEAR(rotatingPin->transform().eulerAngles().z, -65, 1e-2f);
}

}  // namespace
