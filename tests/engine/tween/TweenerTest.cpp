/*
 * Drives position, rotation, scale and alpha tweens and reads back what they wrote to their
 * objects. Time reaches a tween in two ways: a test passes seconds to Advance itself, or
 * engine.RunFrames lets the TweenSystem do it in steps of 1/60 s, so 30 frames are half a second.
 * ResetToBeginning comes before Advance where a test needs a known start. Most tests slide x from
 * 0 to 100, which lets the position double as the progress in percent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"

using namespace velmora;

namespace {

// GoogleTest builds a new fixture for each test, so the engine, its scene and its tweens are not
// carried over from one test to the next.
class TweenTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so the system is in place before a
    // test makes its first tween.
    TweenTest() { engine.AddSystem<TweenSystem>(); }

    // Names may repeat within a test, since the tests keep the returned reference and do not look
    // objects up by name.
    GameObject& Make(const std::string& name = "tweened") { return engine.scenes().GetActiveScene().CreateObject(name); }

    // A slide along x from 0 to 100, so the x position reads as the factor in percent.
    TweenPosition& Slide(GameObject& object, float seconds = 1, TweenStyle style = TweenStyle::Once) {
        // The fields are set after the component is attached and nothing is written to the
        // transform here. A test that needs the start value in place calls ResetToBeginning
        // afterwards.
        auto& tween = object.AddComponent<TweenPosition>();
        tween.from = {0, 0, 0};
        tween.to = {100, 0, 0};
        tween.duration = seconds;
        tween.style = style;
        return tween;
    }

    Engine engine;
};

struct StyleCase {
    TweenStyle style;
    float laps;  // time in durations
    float x;     // expected position, 0..100
};

TEST_F(TweenTest, EachStyleAtTimesAlongTheTween) {
    // The edges are the cases to watch. A loop at exactly 1.0 shows the end, 100, and not the
    // start of the next lap, while 2.25 drops its whole laps and leaves 0.25. Ping-pong folds back
    // after one lap: 1.5 is 2 - 1.5 = 0.5 of the way, and 2.0 is back at 0.
    const std::vector<StyleCase> cases = {
        {TweenStyle::Once, 0.25f, 25},     {TweenStyle::Once, 0.5f, 50},      {TweenStyle::Once, 1.0f, 100},
        {TweenStyle::Once, 1.5f, 100},     {TweenStyle::Loop, 0.25f, 25},     {TweenStyle::Loop, 1.0f, 100},
        {TweenStyle::Loop, 1.5f, 50},      {TweenStyle::Loop, 2.25f, 25},     {TweenStyle::PingPong, 0.25f, 25},
        {TweenStyle::PingPong, 0.5f, 50},  {TweenStyle::PingPong, 0.75f, 75}, {TweenStyle::PingPong, 1.0f, 100},
        {TweenStyle::PingPong, 1.5f, 50},  {TweenStyle::PingPong, 2.0f, 0},   {TweenStyle::PingPong, 2.25f, 25},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE("style " + std::to_string(static_cast<int>(c.style)) + " at " + std::to_string(c.laps) + " laps");
        GameObject& object = Make();
        // Two seconds, so that laps and seconds differ: 1.5 laps is Advance(3), and a tween that
        // did not divide by its duration would fail here.
        TweenPosition& tween = Slide(object, 2.0f, c.style);
        tween.ResetToBeginning();
        tween.Advance(c.laps * tween.duration);
        EXPECT_NEAR(object.transform().localPosition().x, c.x, 1e-3f);
    }
}

TEST_F(TweenTest, PingPongStepsThroughFramesAndNeverFinishes) {
    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 1.0f, TweenStyle::PingPong);
    tween.ResetToBeginning();
    int finishedCount = 0;
    tween.onFinished.Subscribe([&finishedCount] { ++finishedCount; });
    // 45 frames / 60 = 0.75 s, still on the first way out.
    engine.RunFrames(45);  // 0.75 s
    EXPECT_NEAR(object.transform().localPosition().x, 75, 0.01f);
    engine.RunFrames(45);  // 1.5 s: on the way back
    EXPECT_NEAR(object.transform().localPosition().x, 50, 0.01f);
    // The direction tells how the tween was asked to play, not which leg it is on, so it stays
    // forward on the way back.
    EXPECT_TRUE(tween.playingForward());
    // Ten more seconds, or ten laps, pass many turning points; none of them may count as a finish.
    engine.RunFrames(600);
    EXPECT_EQ(finishedCount, 0);
    EXPECT_FALSE(tween.finished());
}

TEST_F(TweenTest, OnceHoldsTheEndStaysEnabledAndFinishesOnce) {
    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 0.5f);
    int finishedCount = 0;
    tween.onFinished.Subscribe([&finishedCount] { ++finishedCount; });
    // 30 frames are exactly the 0.5 s duration, so the tween has to finish on this last frame and
    // not one later.
    engine.RunFrames(30);
    EXPECT_NEAR(object.transform().localPosition().x, 100, 1e-3f);
    EXPECT_TRUE(tween.finished());
    EXPECT_TRUE(tween.enabled());
    // A finished tween no longer writes: something else may move the object now.
    object.transform().SetLocalPosition({7, 0, 0});
    engine.RunFrames(10);
    // Compared exactly, because a single further write by the tween would put 100 back.
    EXPECT_EQ(object.transform().localPosition().x, 7);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(TweenTest, EaseInOutIsSlowAtTheEndsAndHalfwayAtTheMiddle) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The factors below are checked on the curve alone first, so a failure further down points at
    // the tween and not at the curve.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // At s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // 3s² - 2s³
    EXPECT_FLOAT_EQ(ease.Evaluate(0.75f), 0.84375f);
    // Times outside the keys hold the nearest end value instead of running on along the cubic.
    EXPECT_FLOAT_EQ(ease.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(ease.Evaluate(2), 1);

    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 2.0f);
    tween.curve = ease;
    tween.ResetToBeginning();
    // 0.5 s of 2 s is a linear factor of 0.25, which the curve turns into 0.15625.
    tween.Advance(0.5f);
    EXPECT_NEAR(object.transform().localPosition().x, 15.625f, 1e-3f);
    // The two pushes add up to a factor of 0.5 before the curve is applied. Easing the already
    // eased value would not land on 50.
    tween.Advance(0.5f);
    EXPECT_NEAR(object.transform().localPosition().x, 50, 1e-3f);
}

TEST_F(TweenTest, SampledCurveInterpolatesBetweenItsPoints) {
    const AnimationCurve curve = AnimationCurve::Sampled({{1, 1}, {0, 0}, {0.5f, 0.8f}});  // unsorted on purpose
    // Halfway between (0, 0) and (0.5, 0.8). Had the points stayed in the order given, the
    // neighbours of 0.25 would be wrong.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.8f);
    // Halfway between 0.8 and 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.9f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.3f);  // no keys: straight through
    EXPECT_FLOAT_EQ(AnimationCurve::Linear().Evaluate(0.3f), 0.3f);

    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 1.0f);
    tween.curve = curve;
    tween.ResetToBeginning();
    tween.Advance(0.75f);
    EXPECT_NEAR(object.transform().localPosition().x, 90, 1e-3f);
}

TEST_F(TweenTest, ADisabledTweenDoesNotMoveAndEnablingDoesNotReset) {
    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 1.0f);
    engine.RunFrames(15);
    // Kept as read, so the checks while disabled can demand the very same value rather than a near
    // one.
    const float quarter = object.transform().localPosition().x;
    EXPECT_NEAR(quarter, 25, 0.01f);

    tween.SetEnabled(false);
    engine.RunFrames(30);
    EXPECT_EQ(object.transform().localPosition().x, quarter);
    tween.Advance(0.5f);  // a manual push is refused too
    EXPECT_EQ(object.transform().localPosition().x, quarter);

    tween.SetEnabled(true);
    // A further 0.25 s gives 50 in all. Had the 30 disabled frames or the refused push been
    // counted, the tween would already be at its end.
    engine.RunFrames(15);
    EXPECT_NEAR(object.transform().localPosition().x, 50, 0.01f);
}

TEST_F(TweenTest, ATweenOnAnInactiveObjectDoesNotMove) {
    GameObject& parent = Make("panel");
    GameObject& child = parent.CreateChild("button");
    Slide(child, 1.0f);
    // The child's own active flag is left alone; being under an inactive parent is enough to stop
    // its tween.
    parent.SetActive(false);
    engine.RunFrames(30);
    EXPECT_EQ(child.transform().localPosition().x, 0);
    parent.SetActive(true);
    engine.RunFrames(30);
    // Half a second after waking it is halfway, so the time spent inactive was not added.
    EXPECT_NEAR(child.transform().localPosition().x, 50, 0.01f);
}

TEST_F(TweenTest, PlayForwardAndResetRestartsFromTheStartInEitherOrder) {
    for (const bool resetFirst : {false, true}) {
        SCOPED_TRACE(resetFirst ? "reset, then play" : "play, then reset");
        GameObject& object = Make();
        TweenPosition& tween = Slide(object, 0.5f);
        int finishedCount = 0;
        tween.onFinished.Subscribe([&finishedCount] { ++finishedCount; });
        // Ten frames more than the tween needs, so it is surely finished before the restart.
        engine.RunFrames(40);
        ASSERT_TRUE(tween.finished());
        // Disabled so that the check on enabled() below proves PlayForward switches the tween on
        // again.
        tween.SetEnabled(false);

        // Changed after the first run, so the restart has to read the current from-value and not
        // one stored earlier.
        tween.from = {-50, 0, 0};
        if (resetFirst) tween.ResetToBeginning();
        tween.PlayForward();
        if (!resetFirst) tween.ResetToBeginning();
        EXPECT_TRUE(tween.enabled());
        EXPECT_EQ(object.transform().localPosition().x, -50);  // written at once
        engine.RunFrames(15);
        EXPECT_NEAR(object.transform().localPosition().x, 25, 0.01f);  // halfway from -50 to 100
        // Restarting and running halfway raises nothing; the second count comes when the end is
        // reached again.
        EXPECT_EQ(finishedCount, 1);
        engine.RunFrames(15);
        EXPECT_NEAR(object.transform().localPosition().x, 100, 1e-3f);
        EXPECT_EQ(finishedCount, 2);
    }
}

TEST_F(TweenTest, PlayForwardAloneDoesNotRestartAFinishedTween) {
    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 0.5f);
    engine.RunFrames(40);
    // The elapsed time still stands at the end, so playing forward has nowhere to go. It takes
    // ResetToBeginning to run again.
    tween.PlayForward();
    engine.RunFrames(1);
    EXPECT_EQ(object.transform().localPosition().x, 100);
    EXPECT_TRUE(tween.finished());
}

TEST_F(TweenTest, PlayReverseRunsBackToTheStart) {
    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 1.0f);
    engine.RunFrames(60);
    ASSERT_TRUE(tween.finished());
    tween.PlayReverse();
    EXPECT_FALSE(tween.finished());
    // A quarter of a second back from the end: 100 - 25 = 75.
    engine.RunFrames(15);
    EXPECT_NEAR(object.transform().localPosition().x, 75, 0.01f);
    // Only 45 frames are left to the start; the surplus must stop at exactly 0 and not overshoot.
    engine.RunFrames(60);
    EXPECT_EQ(object.transform().localPosition().x, 0);
    EXPECT_TRUE(tween.finished());
    // Reset while reversed goes to the reverse's beginning, the to-value.
    tween.ResetToBeginning();
    EXPECT_EQ(object.transform().localPosition().x, 100);
}

TEST_F(TweenTest, IgnoreTimeScaleRunsOnRealTime) {
    GameObject& realObject = Make("real");
    GameObject& scaledObject = Make("scaled");
    TweenPosition& real = Slide(realObject, 1.0f);
    real.ignoreTimeScale = true;
    Slide(scaledObject, 1.0f);
    // With scaled time standing still, any movement has to come from real time.
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_NEAR(realObject.transform().localPosition().x, 50, 0.01f);
    EXPECT_EQ(scaledObject.transform().localPosition().x, 0);
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed are 0.25 s of scaled time, so this object reaches 25.
    engine.RunFrames(30);
    EXPECT_NEAR(scaledObject.transform().localPosition().x, 25, 0.01f);
}

TEST_F(TweenTest, DelayHoldsTheStartValueThenRuns) {
    GameObject& object = Make();
    TweenPosition& tween = Slide(object, 1.0f);
    tween.delay = 0.5f;
    tween.ResetToBeginning();
    // A marker the tween would never produce, set after the reset has written the start value, to
    // reveal any write during the delay.
    object.transform().SetLocalPosition({-1, 0, 0});
    // About 0.47 s, two frames short of the delay, so rounding cannot tip the tween into running.
    engine.RunFrames(28);
    EXPECT_EQ(object.transform().localPosition().x, -1);  // still waiting, untouched
    // 60 frames in all: half a second of waiting, then half a second of movement.
    engine.RunFrames(32);
    EXPECT_NEAR(object.transform().localPosition().x, 50, 0.01f);
}

// Writes the frame's tweened x during LateUpdate, to see when tweens run.
struct LateProbe : Component {
    std::vector<float> seen;
    void LateUpdate() override { seen.push_back(transform().localPosition().x); }
};

TEST_F(TweenTest, TweensRunBeforeLateUpdateOfTheSameFrame) {
    GameObject& object = Make();
    Slide(object, 1.0f);
    auto& probe = object.AddComponent<LateProbe>();
    engine.RunFrames(2);
    ASSERT_EQ(probe.seen.size(), 2u);
    // One frame of movement is already visible in the first LateUpdate. Run the other way round,
    // the probe would see 0 here and lag one frame behind.
    EXPECT_NEAR(probe.seen[0], 100.0f / 60, 1e-3f);
    EXPECT_NEAR(probe.seen[1], 200.0f / 60, 1e-3f);
}

// The smallest thing TweenAlpha can write to: a component that keeps its alpha in a plain field.
struct FadingThing : Component, AlphaTarget {
    float value = 1;
    float alpha() const override { return value; }
    void SetAlpha(float a) override { value = a; }
};

TEST_F(TweenTest, RotationScaleAndAlphaTweensWriteTheirValues) {
    GameObject& object = Make();
    auto& rotation = object.AddComponent<TweenRotation>();
    rotation.from = {90, 0, 0};
    rotation.to = {0, 0, 10};
    auto& scale = object.AddComponent<TweenScale>();
    scale.from = {0, 0, 0};
    scale.to = {2, 2, 1};
    auto& fading = object.AddComponent<FadingThing>();
    // Given no target, the alpha tween works on the AlphaTarget found on its own object.
    auto& alpha = object.AddComponent<TweenAlpha>();
    alpha.from = 1;
    alpha.to = 0;
    for (Tweener* t : std::vector<Tweener*>{&rotation, &scale, &alpha}) t->ResetToBeginning();
    EXPECT_EQ(fading.value, 1);
    // No duration is set above, so the halfway values below also rest on a default of one second.
    for (Tweener* t : std::vector<Tweener*>{&rotation, &scale, &alpha}) t->Advance(0.5f);

    const Vector3 euler = object.transform().localEulerAngles();
    // Each angle is interpolated by itself: x from 90 to 0 gives 45, z from 0 to 10 gives 5.
    EXPECT_NEAR(euler.x, 45, 1e-4f);
    EXPECT_NEAR(euler.z, 5, 1e-4f);
    EXPECT_NEAR(object.transform().localScale().x, 1, 1e-4f);
    EXPECT_NEAR(object.transform().localScale().z, 0.5f, 1e-4f);
    EXPECT_NEAR(fading.value, 0.5f, 1e-4f);
    EXPECT_EQ(alpha.target(), &fading);

    // An explicit target on another object wins over the object's own.
    GameObject& other = Make("other");
    auto& elsewhere = other.AddComponent<FadingThing>();
    alpha.SetTarget(elsewhere);
    // Writes the value for factor 1 straight away, with no time passing; alpha.to is 0.
    alpha.Sample(1);
    EXPECT_EQ(elsewhere.value, 0);
    EXPECT_NEAR(fading.value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ADestroyedTweenIsDroppedAndEarlierTweensArePickedUp) {
    GameObject& object = Make();
    Slide(object, 1.0f);
    auto* system = engine.GetSystem<TweenSystem>();
    // The tween is tracked as soon as it is added, before a frame has run.
    EXPECT_EQ(system->trackedCount(), 1u);
    Destroy(&object);
    // Destroy is followed by frames so that the removal has taken effect before the count is read.
    engine.RunFrames(2);
    EXPECT_EQ(system->trackedCount(), 0u);

    // A second system made after a tween was enabled still sees it.
    GameObject& early = Make("early");
    Slide(early, 1.0f);
    // Built on its own, not through the engine, so it has to find existing tweens when it is
    // constructed.
    TweenSystem late;
    EXPECT_EQ(late.trackedCount(), 1u);
}

}  // namespace

namespace {

// Less motion: a decorative tween goes straight to its end or holds still; one the play depends
// on (a moving wall, a pin) moves as ever.
TEST_F(TweenTest, UnderReducedDecorationOnlyDecorativeTweensStopMoving) {
    struct Case {
        TweenStyle style;
        bool decorative;
        float x;  // after a quarter of a lap
    };
    // A decorative one-shot jumps to 100, since its end is where it would come to rest; repeating
    // styles have no such end and hold at 0. The others show the usual 25 after a quarter lap.
    const std::vector<Case> cases = {
        {TweenStyle::Once, true, 100}, {TweenStyle::PingPong, true, 0}, {TweenStyle::Loop, true, 0},
        {TweenStyle::Once, false, 25}, {TweenStyle::PingPong, false, 25},
    };
    // Static, so it applies to every tweener at once and not to one object.
    Tweener::reduceDecoration = true;
    for (const Case& c : cases) {
        TweenPosition& tween = Slide(Make(), 1, c.style);
        tween.decorative = c.decorative;
        tween.PlayForward();
        tween.Advance(0.25f);
        EXPECT_NEAR(tween.transform().localPosition().x, c.x, 1e-3) << static_cast<int>(c.style) << " decorative " << c.decorative;
    }
    // Put back because the flag outlives this test's engine and would change later tests in the
    // same process.
    Tweener::reduceDecoration = false;
}

}  // namespace
