/*
 * Checks the arithmetic between local and world poses and the rules for changing parents, on a
 * bare Scene with no Engine. No frames run here, so world values have to be right as soon as a
 * setter returns. A last test, on Random, checks the ends of its ranges and that a seed repeats
 * its numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"

using namespace velmora;

namespace {

// Compares per axis with a small tolerance, as rotations by sine and cosine leave rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    GameObject& Make(const char* name) { return scene.CreateObject(name); }
    Scene scene{"test", 0, true};
};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    GameObject& parent = Make("parent");
    GameObject& child = parent.CreateChild("child");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1, 0) becomes (2, 0), turned by 90 degrees (0, 2), and with
    // the parent's position (10, 2).
    ExpectNear(child.transform().position(), {10, 2, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-4f);
    child.transform().SetPosition({10, 4, 0});
    // The same chain backwards: (10, 4) less (10, 0) is (0, 4), turned back by 90 degrees (4, 0),
    // and halved (2, 0).
    ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, NegativeXScaleMirrorsPositionsAndAxesButNotAngles) {
    GameObject& hero = Make("hero");
    GameObject& hand = hero.CreateChild("hand");
    hand.transform().SetLocalPosition({2, 1, 0});
    hand.transform().SetLocalEulerAngles({0, 0, 30});
    hero.transform().SetLocalScale({-1, 1, 1});
    // The parent's scale of -1 flips x from 2 to -2, yet the reported angle stays 30. The
    // mirroring shows in right() instead, which becomes about (-0.866, 0.5).
    ExpectNear(hand.transform().position(), {-2, 1, 0});
    EXPECT_NEAR(hand.transform().eulerAngles().z, 30, 1e-4f);
    // The drawn +x axis of the hand now points up and to the left.
    const Vector3 right = hand.transform().right();
    EXPECT_NEAR(right.x, -std::cos(30 * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(right.y, std::sin(30 * Mathf::Deg2Rad), 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& item = Make("item");
    a.transform().SetLocalPosition({5, 5, 0});
    b.transform().SetLocalPosition({-3, 0, 0});
    b.transform().SetLocalEulerAngles({0, 0, 45});
    item.transform().SetParent(&a.transform());
    item.transform().SetPosition({1, 1, 0});
    // With true the world position stays and the local one is worked out anew: (1, 1) less (-3, 0)
    // is (4, 1), turned back by 45 degrees about (3.54, -2.12).
    item.transform().SetParent(&b.transform(), true);
    ExpectNear(item.transform().position(), {1, 1, 0});
    // With false the local position stays, so the item jumps in the world: about (3.54, -2.12) +
    // (5, 5) = (8.54, 2.88).
    item.transform().SetParent(&a.transform(), false);
    ExpectNear(item.transform().position(), item.transform().localPosition() + Vector3{5, 5, 0});
    EXPECT_EQ(a.transform().Find("item"), &item.transform());
    EXPECT_EQ(b.transform().childCount(), 0);
}

TEST_F(TransformTest, CyclesAreRefused) {
    GameObject& a = Make("a");
    GameObject& b = a.CreateChild("b");
    // Would make a the child of its own child. The call has to leave both links as they were, with
    // a still a root and b still below it.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(RandomTest, RangesIncludeTheirEndsAsDocumented) {
    Random::InitState(3);
    bool sawZero = false, sawNine = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, so 9 is the largest value, while the float
        // range below may return both ends.
        const int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        // In 2000 draws from ten values both 0 and 9 are all but certain to turn up, and the fixed
        // seed makes the outcome the same in each run.
        sawZero |= v == 0;
        sawNine |= v == 9;
        const float f = Random::Range(0.95f, 0.98f);
        ASSERT_GE(f, 0.95f);
        ASSERT_LE(f, 0.98f);
    }
    EXPECT_TRUE(sawZero && sawNine);
    Random::InitState(3);
    const int first = Random::Range(0, 1000);
    Random::InitState(3);
    EXPECT_EQ(Random::Range(0, 1000), first);
}

}  // namespace
