/*
 * Runs skeleton figures inside a live Engine and checks their bones, either once construction ends
 * or after whole steps. The fixture writes the test rig to a folder of its own, and MakeFigure
 * builds an object whose component loads it; a test then calls engine.Step() and reads local
 * rotations, world positions, or the objects that follow or drive a bone. The component's fields
 * have to be set before its construction ends, because the rig, skin and first animation are taken
 * up by then. Loaded rigs sit in a static cache, which the fixture clears on teardown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/BoneDriver.hpp"
#include "engine/anim/BoneFollower.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Core.hpp"
#include "tests/engine/anim/TestRig.hpp"

using namespace velmora;

namespace {

// Member order matters: rigFile is built from dir, and both exist before the constructor body
// writes to disk. The destructor body runs while the engine member is still alive.
class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() {
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the rig is complete on disk
        // before a test asks for it.
        std::ofstream(rigFile) << anim_test::kTestRig;
    }
    ~SkeletonAnimationTest() override {
        // Every test in one process writes the same path, so a rig left in the cache could be
        // served to the next test in place of its own file.
        SkeletonDataCache::Clear();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    SkeletonAnimation& MakeFigure(const char* animation = "", Vector3 at = {}, Vector3 scale = {1, 1, 1}) {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject("figure");
        object.transform().SetPosition(at);
        object.transform().SetLocalScale(scale);
        // Between these two calls the component can be added and its fields filled; by
        // EndConstruction it has read them, so callers may check valid() without a step.
        engine.BeginConstruction();
        auto& figure = object.AddComponent<SkeletonAnimation>();
        figure.skeletonFile = rigFile.string();
        figure.initialAnimation = animation;
        engine.EndConstruction(&object);
        return figure;
    }

    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velmora-anim-component-test-" + std::to_string(getpid()));
    const std::filesystem::path rigFile = dir / "arm.json";
    Engine engine;
};

// The expected angles count on one engine.Step() moving the game on by this much.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(SkeletonAnimationTest, PlaysItsInitialAnimationInScaledTime) {
    SkeletonAnimation& figure = MakeFigure("swing");
    ASSERT_TRUE(figure.valid());
    // Thirty steps are half a second, and at 90 degrees a second the arm reaches 45. One step is
    // 1.5 degrees, so the 0.5 tolerance still catches a step too many or too few.
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_NEAR(figure.skeleton().FindBone("arm")->rotation, 45, 0.5f);

    figure.timeScale = 2;
    engine.Step();
    // At double speed one step adds 90 * 2 / 60 = 3 degrees, giving 48; a timeScale that was
    // ignored would give 46.5 and fail.
    EXPECT_NEAR(figure.skeleton().FindBone("arm")->rotation, 45 + 90 * 2 * kFrame, 0.5f);

    // The time scale is global, so it is put back to 1 below. The check in between is an EXPECT,
    // which does not leave the test early, so the reset still runs.
    Time::SetTimeScale(0);
    const float frozen = figure.skeleton().FindBone("arm")->rotation;
    engine.Step();
    EXPECT_FLOAT_EQ(figure.skeleton().FindBone("arm")->rotation, frozen);
    Time::SetTimeScale(1);
}

TEST_F(SkeletonAnimationTest, BonesPlacedInTheLocalHookSurviveIntoTheWorldPose) {
    SkeletonAnimation& figure = MakeFigure("reach");
    // The hook runs inside the step, after the animation and before the world pose is worked out;
    // otherwise the values written here would be overwritten or come out a step late.
    figure.UpdateLocal.Subscribe([](Skeleton& skeleton) {
        Bone* target = skeleton.FindBone("target");
        target->x = 1;
        target->y = -2;
    });
    engine.Step();
    const Bone& target = *figure.skeleton().FindBone("target");
    EXPECT_FLOAT_EQ(target.worldX(), 1);
    EXPECT_FLOAT_EQ(target.worldY(), -2);
    // The aim chain, applied after the hook, brings the hand's end to the placed target.
    const Vector2 tip = figure.skeleton().FindBone("hand")->LocalToWorld({1, 0});
    EXPECT_NEAR(tip.x, 1, 1e-3);
    EXPECT_NEAR(tip.y, -2, 1e-3);
}

TEST_F(SkeletonAnimationTest, AMirroredObjectMirrorsTheWorldPositionsOfBones) {
    SkeletonAnimation& right = MakeFigure("", {10, 5, 0});
    SkeletonAnimation& left = MakeFigure("", {10, 5, 0}, {-1, 1, 1});
    engine.Step();
    const Vector3 r = right.BoneWorldPosition(*right.skeleton().FindBone("hand"));
    const Vector3 l = left.BoneWorldPosition(*left.skeleton().FindBone("hand"));
    // The hand lies 2 units along x from the object: 10 + 2 = 12 here, and 10 - 2 = 8 under the x
    // scale of -1, with y untouched.
    EXPECT_NEAR(r.x, 12, 1e-4);
    EXPECT_NEAR(l.x, 8, 1e-4);
    EXPECT_NEAR(l.y, 5, 1e-4);
    const Vector2 along = left.BoneWorldDirection(*left.skeleton().FindBone("arm"));
    EXPECT_NEAR(along.x, -1, 1e-4);
}

TEST_F(SkeletonAnimationTest, AFollowerSitsAtItsBoneAlongItsDrawnDirection) {
    // The scale both mirrors and doubles the figure. The bow is a child and inherits that scale,
    // while the loose object does not, yet both must end at the same world position with the same
    // right axis.
    SkeletonAnimation& figure = MakeFigure("swing", {4, 0, 0}, {-2, 2, 1});
    GameObject& bow = figure.gameObject().CreateChild("bow");
    // No skeletonAnimation is set here, so the follower has to find the figure above it in the
    // hierarchy.
    auto& follower = bow.AddComponent<BoneFollower>();
    follower.boneName = "hand";
    GameObject& loose = engine.scenes().GetActiveScene().CreateObject("loose");
    auto& free = loose.AddComponent<BoneFollower>();
    free.skeletonAnimation = &figure;
    free.boneName = "hand";
    // Fifteen steps turn the arm by 22.5 degrees, so the drawn direction is not along an axis and
    // a wrong sign or a skipped rotation shows.
    for (int i = 0; i < 15; ++i) engine.Step();

    const Bone& hand = *figure.skeleton().FindBone("hand");
    const Vector3 expected = figure.BoneWorldPosition(hand);
    const Vector2 drawn = figure.BoneWorldDirection(hand);
    for (GameObject* object : {&bow, &loose}) {
        EXPECT_NEAR(object->transform().position().x, expected.x, 1e-3) << object->name();
        EXPECT_NEAR(object->transform().position().y, expected.y, 1e-3) << object->name();
        const Vector3 right = object->transform().right();
        EXPECT_NEAR(right.x, drawn.x, 1e-3) << object->name();
        EXPECT_NEAR(right.y, drawn.y, 1e-3) << object->name();
    }
}

TEST_F(SkeletonAnimationTest, ADriverTurnsItsBoneByItsObjectsAngle) {
    SkeletonAnimation& figure = MakeFigure("swing");
    GameObject& spine = figure.gameObject().CreateChild("Spine");
    auto& driver = spine.AddComponent<BoneDriver>();
    driver.boneName = "arm";
    driver.weight = 0.5f;
    spine.transform().SetLocalEulerAngles({0, 0, 40});
    engine.Step();
    const float animated = 90 * kFrame;
    // The driver adds its object's angle times its weight to the animated angle: 1.5 + 40 * 0.5 =
    // 21.5 degrees.
    EXPECT_NEAR(figure.skeleton().FindBone("arm")->rotation, animated + 20, 1e-3);
    spine.SetActive(false);
    engine.Step();
    // With the driver's object inactive only the animation is left, two steps or 3 degrees. The
    // earlier 20 must not linger, so the driven turn may not build up in the bone.
    EXPECT_NEAR(figure.skeleton().FindBone("arm")->rotation, 2 * animated, 1e-3);
}

TEST_F(SkeletonAnimationTest, AMissingRigLogsOnceAndEverythingElseDoesNothing) {
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("ghost");
    engine.BeginConstruction();
    auto& figure = object.AddComponent<SkeletonAnimation>();
    figure.skeletonFile = (dir / "ghost.json").string();
    engine.EndConstruction(&object);
    EXPECT_FALSE(figure.valid());
    EXPECT_NE(Log::LastLine().find("ghost.json: does not exist"), std::string::npos) << Log::LastLine();
    // Without a rig, state() and skeleton() still give objects that can be called; lookups come
    // back null or false, so callers need no check of their own first.
    EXPECT_EQ(figure.state().SetAnimation(0, "swing", true), nullptr);
    EXPECT_EQ(figure.skeleton().FindBone("arm"), nullptr);
    EXPECT_FALSE(figure.skeleton().SetSkin("red"));
    engine.Step();
}

TEST_F(SkeletonAnimationTest, TheSkinAndAnimationNamedInTheTemplateApplyWhenItWakes) {
    // Built by hand because MakeFigure sets neither a skin nor loop. No step is run, so everything
    // checked below must have been applied by the end of construction.
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("figure");
    engine.BeginConstruction();
    auto& figure = object.AddComponent<SkeletonAnimation>();
    figure.skeletonFile = rigFile.string();
    figure.initialSkin = "red";
    figure.initialAnimation = "raise";
    figure.loop = false;
    engine.EndConstruction(&object);
    EXPECT_EQ(figure.skeleton().skinName(), "red");
    ASSERT_NE(figure.state().GetCurrent(0), nullptr);
    EXPECT_FALSE(figure.state().GetCurrent(0)->loop);
    EXPECT_EQ(figure.skeleton().FindSlot("arm")->color, Color::Red());
}

}  // namespace
