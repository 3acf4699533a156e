/*
 * Plays the named animations of a small test rig and checks the bone angles, shapes, colours and
 * completion events that come out. A test sets or queues entries on a track, then Run advances the
 * clock, applies the pose and updates the world transforms, in that order. The expected angles
 * rest on one rate: both "swing" and "raise" turn the arm 90 degrees a second, for 1 s and 0.5 s.
 * A derived fixture runs the same rig with a default crossfade of 0.2 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/anim/TestRig.hpp"

using namespace velmora;

namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    // With the default mix of 0 a new animation cuts in at once, so a test can expect its exact
    // pose on the first Run.
    explicit AnimationStateTest(float defaultMix = 0)
        : data(anim_test::LoadTestRig(defaultMix)), skeleton(data), state(data) {}

    // Advances and poses, as the component does each frame.
    void Run(float seconds) {
        state.Update(seconds);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    float ArmRotation() { return skeleton.FindBone("arm")->rotation; }

    // Declared first because members are built in this order, and both the skeleton and the state
    // are constructed from the data.
    std::shared_ptr<const SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
};

TEST_F(AnimationStateTest, ALoopingAnimationWrapsAndReportsEachCycle) {
    TrackEntry* entry = state.SetAnimation(0, "swing", true);
    ASSERT_NE(entry, nullptr);
    int completions = 0;
    entry->OnComplete.Subscribe([&](TrackEntry&) { ++completions; });
    Run(0.5f);
    EXPECT_NEAR(ArmRotation(), 45, 1e-3);
    // Crossing 1 s reports the first cycle; the next Run ends at 2.25 s and so crosses 2 s once.
    Run(0.75f);  // 1.25 s: a quarter into the second cycle
    EXPECT_NEAR(ArmRotation(), 22.5f, 1e-3);
    EXPECT_NEAR(entry->trackTime, 1.25f, 1e-5);
    EXPECT_NEAR(entry->animationTime(), 0.25f, 1e-5);
    EXPECT_EQ(completions, 1);
    Run(1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(AnimationStateTest, AOneShotHoldsItsLastPoseAndReportsCompletionOnce) {
    TrackEntry* entry = state.SetAnimation(0, "raise", false);
    std::vector<std::string> completed;
    // Subscribed on the state, not on the entry, so this also shows that the state-wide event
    // fires.
    state.OnComplete.Subscribe([&](TrackEntry& e) { completed.push_back(e.animationName()); });
    Run(0.3f);
    EXPECT_FALSE(entry->isComplete());
    EXPECT_TRUE(completed.empty());
    Run(0.3f);
    EXPECT_TRUE(entry->isComplete());
    Run(2.0f);
    EXPECT_NEAR(ArmRotation(), 45, 1e-4);
    EXPECT_NEAR(skeleton.FindBone("hand")->x, 3, 1e-4);  // setup 2 plus the last key's 1
    EXPECT_EQ(completed, std::vector<std::string>{"raise"});
}

// The second entry has its own clock: 0.1 s gives 9 degrees, where a continued "raise" would still
// hold 45.
TEST_F(AnimationStateTest, SettingTheSameAnimationAgainRestartsIt) {
    TrackEntry* first = state.SetAnimation(0, "raise", false);
    Run(0.6f);
    ASSERT_TRUE(first->isComplete());
    TrackEntry* again = state.SetAnimation(0, "raise", false);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_FLOAT_EQ(again->trackTime, 0);
    EXPECT_FALSE(again->isComplete());
    Run(0.1f);
    EXPECT_NEAR(ArmRotation(), 9, 1e-3);
}

TEST_F(AnimationStateTest, SteppedKeysHoldAndShapeKeysSwitchAtTheirTime) {
    state.SetAnimation(0, "step", false);
    Run(0.2f);
    EXPECT_FLOAT_EQ(ArmRotation(), 0);
    EXPECT_EQ(skeleton.FindSlot("arm")->attachmentName, "limb");
    // Now at 0.3 s, past the shape key at 0.25 s; the arm's own key comes at 0.5 s and jumps from
    // 0 to 30 without passing through the angles between.
    Run(0.1f);
    EXPECT_EQ(skeleton.FindSlot("arm")->attachmentName, "thin");
    Run(0.3f);
    EXPECT_FLOAT_EQ(ArmRotation(), 30);
}

// "raise" leaves the arm at 45 and the hand at x 3. "fade" keys neither, so both must fall back to
// 0 and 2 and not keep the old values.
TEST_F(AnimationStateTest, BonesAnAnimationDoesNotKeyReturnToTheSetupPose) {
    state.SetAnimation(0, "raise", false);
    Run(0.5f);
    state.SetAnimation(0, "fade", true);
    Run(0.1f);
    EXPECT_FLOAT_EQ(ArmRotation(), 0);
    EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->x, 2);
}

TEST_F(AnimationStateTest, QueuedAnimationsStartWhenTheOneBeforeEnds) {
    state.SetAnimation(0, "raise", false);
    TrackEntry* next = state.AddAnimation(0, "swing", true);
    ASSERT_NE(next, nullptr);
    Run(0.4f);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "raise");
    // The time left over is passed on: 0.6 s less the 0.5 s of "raise" starts "swing" at 0.1 s,
    // which is 9 degrees.
    Run(0.2f);  // 0.1 s past the end of "raise"
    ASSERT_EQ(state.GetCurrent(0), next);
    EXPECT_NEAR(next->trackTime, 0.1f, 1e-5);
    EXPECT_NEAR(ArmRotation(), 9, 1e-3);
}

TEST_F(AnimationStateTest, UnknownNamesLogNameTheSkeletonAndChangeNothing) {
    state.SetAnimation(0, "swing", true);
    Run(0.5f);
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    // Read right after the first refused call, before the later ones can log a line of their own.
    EXPECT_EQ(Log::LastLine(), "skeleton test-rig: no animation \"dance\"");
    EXPECT_EQ(state.AddAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "swing", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "swing");
    // The refused calls did not disturb the clock: 0.75 s of "swing" is 67.5 degrees.
    Run(0.25f);
    EXPECT_NEAR(ArmRotation(), 67.5f, 1e-3);
}

TEST_F(AnimationStateTest, ACompletionHandlerMayStartAnotherAnimation) {
    TrackEntry* entry = state.SetAnimation(0, "raise", false);
    entry->OnComplete.Subscribe([&](TrackEntry& done) {
        EXPECT_EQ(done.animationName(), "raise");
        state.SetAnimation(0, "swing", true);
    });
    Run(0.6f);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "swing");
    // An entry started by the handler begins at 0 and not at the 0.1 s overshoot, unlike a queued
    // one, so 0.5 s more gives exactly 45.
    Run(0.5f);
    EXPECT_NEAR(ArmRotation(), 45, 1e-3);
}

TEST_F(AnimationStateTest, HigherTracksPoseOverLowerOnes) {
    state.SetAnimation(0, "swing", true);
    state.SetAnimation(1, "fade", true);
    Run(0.5f);
    EXPECT_NEAR(ArmRotation(), 45, 1e-3);
    EXPECT_NEAR(skeleton.FindSlot("arm")->color.r, 0.5f, 1e-3);
    // With the upper track gone, the slot colour it drove returns to the setup colour and does not
    // freeze at the last faded value.
    state.ClearTrack(1);
    Run(0.1f);
    EXPECT_EQ(skeleton.FindSlot("arm")->color, Color::FromBytes(0x20, 0x20, 0x20));
}

class CrossfadeTest : public AnimationStateTest {
protected:
    // The mix goes into the rig data, so entries take it as their own mixDuration unless a test
    // overrides it.
    CrossfadeTest() : AnimationStateTest(0.2f) {}
};

TEST_F(CrossfadeTest, ANewEntryFadesFromThePreviousPoseOverItsMixDuration) {
    state.SetAnimation(0, "raise", false);
    Run(0.5f);
    ASSERT_NEAR(ArmRotation(), 45, 1e-3);
    TrackEntry* entry = state.SetAnimation(0, "step", false);  // holds 0 until 0.5 s
    EXPECT_FLOAT_EQ(entry->mixDuration, 0.2f);
    Run(0.1f);
    EXPECT_NEAR(ArmRotation(), 22.5f, 1e-3);  // halfway from 45 to 0
    Run(0.1f);
    EXPECT_NEAR(ArmRotation(), 0, 1e-3);
    EXPECT_FALSE(entry->isMixing());
}

TEST_F(CrossfadeTest, AZeroMixDurationCutsAndTheThresholdHoldsShapesBack) {
    state.SetAnimation(0, "raise", false);
    Run(0.5f);
    TrackEntry* cut = state.SetAnimation(0, "swing", true);
    // Set before the next Run, so no blend is seen. With the default 0.2 s the arm would be
    // halfway between 45 and 9, at 27.
    cut->mixDuration = 0;
    Run(0.1f);
    EXPECT_NEAR(ArmRotation(), 9, 1e-3);

    TrackEntry* held = state.SetAnimation(0, "step", false);
    held->attachmentThreshold = 1;
    held->mixDuration = 0.4f;
    Run(0.3f);  // "step" shows "thin" from 0.25 s, but the crossfade is still at 0.75
    EXPECT_EQ(skeleton.FindSlot("arm")->attachmentName, "limb");
    // At 0.45 s the 0.4 s crossfade is over, so the new shape may show at last.
    Run(0.15f);
    EXPECT_EQ(skeleton.FindSlot("arm")->attachmentName, "thin");
}

}  // namespace
