/*
 * Tests the skeleton's pose mathematics and slot state without an engine. Each test builds a
 * Skeleton from the shared rig, changes local bone values, skins or aim settings, and reads the
 * outcome. Bone changes reach the world pose only through UpdateWorldTransform, which also applies
 * the aim chain, while skin changes show at once. The reach cases run one two-bone chain against
 * targets near, far and behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/anim/TestRig.hpp"

using namespace velmora;

namespace {

constexpr float kTolerance = 1e-4f;

TEST(SkeletonTest, WorldTransformsFollowTheParentChain) {
    Skeleton skeleton(anim_test::LoadTestRig());
    Bone& arm = *skeleton.FindBone("arm");
    Bone& hand = *skeleton.FindBone("hand");
    arm.rotation = 90;
    arm.scaleX = 2;
    skeleton.UpdateWorldTransform();
    // The hand sits 2 along the arm's x axis, which is scaled by 2 and turned up.
    EXPECT_NEAR(hand.worldX(), 0, kTolerance);
    EXPECT_NEAR(hand.worldY(), 4, kTolerance);
    EXPECT_NEAR(hand.worldRotation(), 90, kTolerance);
    // The hand inherits the arm's doubled x scale, so its one unit of length covers 2 in the
    // world: 4 + 2 = 6.
    const Vector2 tip = hand.LocalToWorld({1, 0});
    EXPECT_NEAR(tip.y, 6, kTolerance);
    const Vector2 back = hand.WorldToLocal(tip);
    EXPECT_NEAR(back.x, 1, kTolerance);
    EXPECT_NEAR(back.y, 0, kTolerance);
}

TEST(SkeletonTest, UnknownBonesSlotsAndSkinsLogAndChangeNothing) {
    Skeleton skeleton(anim_test::LoadTestRig());
    EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
    EXPECT_EQ(Log::LastLine(), "skeleton test-rig: no bone \"tail\"");
    EXPECT_EQ(skeleton.FindSlot("tail"), nullptr);
    EXPECT_EQ(Log::LastLine(), "skeleton test-rig: no slot \"tail\"");

    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_FALSE(skeleton.SetSkin("gold"));
    EXPECT_EQ(Log::LastLine(), "skeleton test-rig: no skin \"gold\"");
    // A failed SetSkin leaves the previous skin in force, colours included, rather than falling
    // back to the setup look.
    EXPECT_EQ(skeleton.skinName(), "red");
    EXPECT_EQ(skeleton.FindSlot("arm")->color, Color::Red());
}

TEST(SkeletonTest, ASkinChangeShowsAtOnce) {
    Skeleton skeleton(anim_test::LoadTestRig());
    // These references are read again after each skin change, so SetSkin must update slots in
    // place and not rebuild them.
    Slot& arm = *skeleton.FindSlot("arm");
    Slot& hat = *skeleton.FindSlot("hat");
    EXPECT_EQ(hat.attachment, nullptr);

    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(arm.color, Color::Red());
    ASSERT_NE(hat.attachment, nullptr);
    EXPECT_EQ(hat.attachment->kind, Attachment::Kind::Circle);

    // Back to a skin that changes nothing: the setup colours and shapes return.
    ASSERT_TRUE(skeleton.SetSkin("plain"));
    EXPECT_EQ(arm.color, Color::FromBytes(0x20, 0x20, 0x20));
    EXPECT_EQ(hat.attachment, nullptr);
}

TEST(SkeletonTest, SlotsBackToSetupUndoAnimatedColours) {
    auto data = anim_test::LoadTestRig();
    Skeleton skeleton(data);
    AnimationState state(data);
    skeleton.SetSkin("red");
    state.SetAnimation(0, "fade", false);
    // One second lands on fade's last key, white. The animation does not loop, so it holds there
    // and does not wrap to the black first key.
    state.Update(1);
    state.Apply(skeleton);
    ASSERT_EQ(skeleton.FindSlot("arm")->color, Color::White());
    skeleton.SetSlotsToSetupPose();
    // The setup pose includes the current skin, so the arm returns to the skin's red, not to the
    // #202020 of the bare slot.
    EXPECT_EQ(skeleton.FindSlot("arm")->color, Color::Red());
}

// One target for the arm and where the hand's end should finish. A maxReach of 0 sets no limit,
// and an elbowSide of 0 skips the side check, since a straight arm has its elbow on the line.
struct ReachCase {
    const char* what;
    Vector2 target;
    bool bendPositive;
    float maxReach;
    Vector2 expectedHand;
    float elbowSide;  // sign of the elbow's offset to the left of the shoulder->hand line
};

class AimChainTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(AimChainTest, TheHandReachesTowardTheTarget) {
    const ReachCase& c = GetParam();
    // LoadTestRig returns const data, so this parses its own copy, edits the chain and target, and
    // only then makes it shared and const.
    SkeletonData data = SkeletonData::Parse(anim_test::kTestRig, "test-rig.json");
    data.ik[0].mix = 1;
    data.ik[0].bendPositive = c.bendPositive;
    data.ik[0].maxReach = c.maxReach;
    data.bones[3].x = c.target.x;
    data.bones[3].y = c.target.y;
    Skeleton skeleton(std::make_shared<const SkeletonData>(std::move(data)));
    skeleton.UpdateWorldTransform();

    const Bone& arm = *skeleton.FindBone("arm");
    const Bone& hand = *skeleton.FindBone("hand");
    const Vector2 tip = hand.LocalToWorld({1, 0});
    EXPECT_NEAR(tip.x, c.expectedHand.x, 1e-3) << c.what;
    EXPECT_NEAR(tip.y, c.expectedHand.y, 1e-3) << c.what;
    // The lengths stay: the aim only turns bones.
    EXPECT_NEAR(Vector2::Distance(arm.worldPosition(), hand.worldPosition()), 2, 1e-4) << c.what;
    EXPECT_NEAR(Vector2::Distance(hand.worldPosition(), tip), 1, 1e-4) << c.what;
    const Vector2 line = tip - arm.worldPosition();
    const Vector2 elbow = hand.worldPosition() - arm.worldPosition();
    // The cross product is positive when the elbow lies left of the line. For target (2, 2) with a
    // positive bend the elbow is near (1.04, 1.70), giving 2 * 1.70 - 2 * 1.04 = 1.32.
    const float side = line.x * elbow.y - line.y * elbow.x;
    if (c.elbowSide != 0) {
        EXPECT_GT(side * c.elbowSide, 0) << c.what;
    }
}

// The bones are 2 and 1 long, so targets between 1 and 3 from the shoulder can be met exactly. At
// 30 away the arm goes straight and ends at 3; with a limit of 1.5 it stops there and stays bent,
// which is why that case still has an elbow side.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimChainTest,
    ::testing::Values(ReachCase{"within reach, elbow up", {2, 2}, true, 0, {2, 2}, 1},
                      ReachCase{"within reach, elbow down", {2, 2}, false, 0, {2, 2}, -1},
                      ReachCase{"behind and below", {-1.5f, -1}, true, 0, {-1.5f, -1}, 1},
                      ReachCase{"out of reach: straight toward it", {0, 30}, true, 0, {0, 3}, 0},
                      ReachCase{"held short by the reach limit", {30, 0}, true, 1.5f, {1.5f, 0}, 1}));

TEST(SkeletonTest, AnAimChainWithNoMixLeavesTheAnimatedPose) {
    Skeleton skeleton(anim_test::LoadTestRig());
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.FindBone("hand")->worldX(), 2, kTolerance);
    EXPECT_NEAR(skeleton.FindBone("hand")->worldY(), 0, kTolerance);
    // The chain bends the world pose only; the animated local rotation stays as it was.
    skeleton.ik()[0].mix = 1;
    skeleton.UpdateWorldTransform();
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0);
    // The hand bone's origin is the elbow, which rises to about 1.70 as the chain reaches for the
    // target at (2, 2).
    EXPECT_GT(skeleton.FindBone("hand")->worldY(), 0.5f);
}

}  // namespace
