/*
 * Checks that a StateAnimator lays its states over a skeleton's pose without touching bones it
 * does not own. The fixture puts both components on one object and gives the animator three bones
 * and four states on two layers. Play changes the current state at once, but the bones follow only
 * when the engine steps, so pose checks come after a step and state checks need none.
 */
#include "game/characters/StateAnimator.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"

namespace velmora {
namespace {

// The arms of a stickman rig posed by "fire" over a body in its setup pose.
class StateAnimatorTest : public ::testing::Test {
protected:
    StateAnimatorTest() {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject("Figure");
        figure = &object.AddComponent<SkeletonAnimation>();
        figure->skeletonFile = "stickman";
        arms = &object.AddComponent<StateAnimator>();
        // The legs and "forearm R" are left out on purpose: the tests expect them to keep their
        // setup rotation.
        arms->bones = {"arm L", "forearm L", "arm R"};
        // "Rest" and "Hold" name no animation. "Hold" also lists "thigh L", which is not among the
        // bones above, so its 30 degrees must have no effect.
        arms->states = {{"Rest", "", 0, true, {}},
                        {"Draw", "fire", 0, true, {}},
                        {"Wave", "win", 1, false, {}},
                        {"Hold", "", 0, true, {{"arm L", 40}, {"thigh L", 30}}}};
        engine.Step();
    }

    float Rotation(const char* bone) { return figure->skeleton().FindBone(bone)->rotation; }
    // Expected angles are written as offsets from this one, so they do not depend on the rig's own
    // numbers.
    float SetupRotation(const char* bone) { return figure->skeleton().FindBone(bone)->data().rotation; }

    Engine engine;
    SkeletonAnimation* figure = nullptr;
    StateAnimator* arms = nullptr;
};

TEST_F(StateAnimatorTest, AStatePosesOnlyTheAnimatorsBones) {
    ASSERT_TRUE(arms->Play("Draw", 0, 0));
    engine.Step();
    EXPECT_NEAR(Rotation("arm L"), SetupRotation("arm L") + 90, 1e-3f) << "the aim pose of the bow arm";
    EXPECT_NEAR(Rotation("thigh L"), SetupRotation("thigh L"), 1e-3f) << "the legs are not the animator's";
    EXPECT_NEAR(Rotation("forearm R"), SetupRotation("forearm R"), 1e-3f) << "nor is a bone left out of its list";
    EXPECT_NEAR(figure->skeleton().ik()[0].mix, 1, 1e-5f) << "the bow arm's aim chain comes along";
    EXPECT_NEAR(figure->skeleton().ik()[1].mix, 0, 1e-5f) << "the draw arm's chain has a bone outside the list";

    arms->Play("Rest");
    engine.Step();
    EXPECT_NEAR(Rotation("arm L"), SetupRotation("arm L"), 1e-3f) << "a state without an animation leaves the body's pose";

    arms->Play("Hold");
    engine.Step();
    // The second step shows that the offset is neither dropped after one frame nor added again,
    // which would give 80 instead of 40.
    engine.Step();
    EXPECT_NEAR(Rotation("arm L"), SetupRotation("arm L") + 40, 1e-3f) << "a held pose stays";
    EXPECT_NEAR(Rotation("thigh L"), SetupRotation("thigh L"), 1e-3f);
}

TEST_F(StateAnimatorTest, PlayStartsAtTheNormalizedTimeAndKeepsTheTimeOfAStatePlayingAlready) {
    arms->Play("Draw", -1, 0.5f);
    EXPECT_EQ(arms->CurrentState(0), "Draw");
    EXPECT_NEAR(arms->NormalizedTime(0), 0.5f, 1e-4f);
    engine.Step();
    const float later = arms->NormalizedTime(0);
    EXPECT_GT(later, 0.5f);
    // Without a time argument, asking for the current state again must not rewind it.
    arms->Play("Draw");
    EXPECT_FLOAT_EQ(arms->NormalizedTime(0), later) << "the same state goes on";
    arms->Play("Wave", -1, 1);
    EXPECT_EQ(arms->CurrentState(1), "Wave") << "-1 finds the layer that holds the state";
    EXPECT_EQ(arms->CurrentState(0), "Draw") << "and leaves the other layers alone";
    // No step has run since the call, so the time is still exactly the one asked for.
    EXPECT_FLOAT_EQ(arms->NormalizedTime(1), 1);
}

TEST_F(StateAnimatorTest, UnknownStatesAreRefusedAndADisabledAnimatorLeavesThePose) {
    EXPECT_FALSE(arms->Play("Dance"));
    EXPECT_FALSE(arms->Play("Wave", 0)) << "not on that layer";
    // Both refusals leave the layer as it was, with no state at all.
    EXPECT_EQ(arms->CurrentState(0), "");
    arms->Play("Draw", 0, 0);
    // Disabled before any step, the animator has accepted "Draw" but never posed it, so the arm
    // must not show the 90 degrees.
    arms->SetEnabled(false);
    engine.Step();
    EXPECT_NEAR(Rotation("arm L"), SetupRotation("arm L"), 1e-3f);
}

}  // namespace
}  // namespace velmora
