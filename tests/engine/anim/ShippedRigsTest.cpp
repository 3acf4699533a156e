/*
 * Checks the rig files the game ships, without drawing anything. A table lists the names required
 * of each rig, and two parameterized tests run once per row: one looks the names up, the other
 * plays the rig's animations in its skins and bounds where the bones go. A separate fixture
 * measures the hero in world units, because his feet must meet the floor of his collision box and
 * his bow hand must follow the aim bones. Bone positions are read after the world transforms are
 * updated, since a pose changes local values first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/anim/SkeletonData.hpp"

using namespace velmora;

namespace {

// What the game asks of each rig by name.
struct ShippedRig {
    const char* file;
    // Names are matched exactly, spelling and spaces included. The lists are a minimum: a rig may
    // hold more, and an empty list asks for nothing.
    std::vector<std::string> animations;
    std::vector<std::string> skins;
    std::vector<std::string> bones;
};

// Gives 21 names: "bo 0" and "outfit 0" to "outfit 19".
std::vector<std::string> HeroSkins() {
    std::vector<std::string> skins{"bo 0"};
    for (int i = 0; i < 20; ++i) skins.push_back("outfit " + std::to_string(i));
    return skins;
}

// A static inside a function is built on first call, so the table is ready when the suite below
// asks for it during start-up.
const std::vector<ShippedRig>& Rigs() {
    static const std::vector<ShippedRig> rigs = {
        {"stickman",
         {"idle", "run up", "truot xuong", "jump", "win", "lose", "nhat bau vat", "die", "fire"},
         HeroSkins(),
         {"root", "hip", "bone", "spine", "chest", "neck", "head", "arm L", "forearm L", "hand L", "arm R", "forearm R",
          "hand R", "thigh L", "shin L", "foot L", "thigh R", "shin R", "foot R", "Aim", "Aim 2", "dk cung2", "target123"}},
        {"princess", {"die", "idle", "win", "loser"}, {"bo 0", "burnt", "normal"}, {"root", "bone", "head"}},
        {"monster", {"die", "hit", "walk2", "idle", "run"}, {"bo 0", "burnt", "normal"}, {"root", "bone", "head"}},
        {"chest", {"hom cho", "hom mo", "hom mo2"}, {"bo 0", "burnt"}, {"root", "lid"}},
        {"fire", {"fire"}, {}, {"root"}},
        {"stars", {"stars"}, {}, {"root"}},
        {"blast", {"blast"}, {}, {"root"}},
    };
    return rigs;
}

class ShippedRigTest : public ::testing::TestWithParam<ShippedRig> {};

TEST_P(ShippedRigTest, LoadsWithTheNamesTheGameUses) {
    const ShippedRig& rig = GetParam();
    const auto data = SkeletonDataCache::Get(rig.file);
    ASSERT_NE(data, nullptr) << rig.file;
    for (const std::string& name : rig.animations) EXPECT_NE(data->FindAnimation(name), nullptr) << rig.file << ": " << name;
    for (const std::string& name : rig.skins) EXPECT_NE(data->FindSkin(name), nullptr) << rig.file << ": " << name;
    // Bones are looked up by index, and a negative index means the name is missing.
    for (const std::string& name : rig.bones) EXPECT_GE(data->FindBoneIndex(name), 0) << rig.file << ": " << name;
}

// Every skin on every animation, sampled through its length: nothing leaves a sane box.
TEST_P(ShippedRigTest, EveryAnimationInEverySkinStaysInShape) {
    const ShippedRig& rig = GetParam();
    const auto data = SkeletonDataCache::Get(rig.file);
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    std::vector<std::string> skins{""};
    // Taken from the rig itself, so skins beyond the required names are tried too.
    for (const SkinData& skin : data->skins) skins.push_back(skin.name);
    for (const std::string& skin : skins) {
        ASSERT_TRUE(skeleton.SetSkin(skin));
        for (const Animation& animation : data->animations) {
            EXPECT_GT(animation.duration, 0) << rig.file << ": " << animation.name;
            // Without a mix the animation before it cannot blend in and hide or cause a stray
            // pose.
            state.SetAnimation(0, animation.name, false)->mixDuration = 0;
            // Each pass advances first, so the nine samples run from 1/8 to 9/8 of the length. For
            // 0.8 s that is 0.1 to 0.9 s, the last one past the end, where a one-shot holds its
            // final pose.
            for (int k = 0; k <= 8; ++k) {
                state.Update(animation.duration / 8);
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
                for (const Bone& bone : skeleton.bones()) {
                    if (bone.name() == "Aim" || bone.name() == "Aim 2") continue;  // far out on purpose
                    // Stops the test at the first bone that is not a number, where the bounds
                    // below would go on to report a long run of failures.
                    ASSERT_TRUE(std::isfinite(bone.worldX()) && std::isfinite(bone.worldY())) << bone.name();
                    // 15 units is generous beside a hero 10 units tall: it catches bones flung
                    // away, not small errors of pose.
                    EXPECT_LT(std::fabs(bone.worldX()), 15) << rig.file << " " << animation.name << " " << bone.name();
                    EXPECT_LT(std::fabs(bone.worldY()), 15) << rig.file << " " << animation.name << " " << bone.name();
                }
            }
        }
    }
}

// The file name becomes the test name, so it must be unique and hold just letters, digits and
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rigs, ShippedRigTest, ::testing::ValuesIn(Rigs()),
                         [](const ::testing::TestParamInfo<ShippedRig>& info) { return std::string(info.param.file); });

// The game puts a 3 x 10 box at the hero's origin: the rig stands from y = -5 to +5.
class HeroRigTest : public ::testing::Test {
protected:
    HeroRigTest() : data(SkeletonDataCache::Get("stickman")), skeleton(data), state(data) {}

    // World height of the lowest point under the feet. Both ends of each foot bone are tried,
    // since the toe or the heel may be lower; an end at -4.79 less the half stroke puts the sole
    // at -5. The world transforms must be current.
    float Sole() {
        float low = 1e9f;
        for (const char* foot : {"foot L", "foot R"}) {
            const Bone& bone = *skeleton.FindBone(foot);
            low = std::min({low, bone.worldY(), bone.LocalToWorld({bone.data().length, 0}).y});
        }
        return low - 0.21f;  // half the foot's stroke
    }
    void PoseAt(const char* animation, float time) {
        // Each call starts a new entry, so `time` counts from the animation's start and not from
        // the last pose; the zero mix keeps the earlier pose out.
        state.SetAnimation(0, animation, true)->mixDuration = 0;
        state.Update(time);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }

    std::shared_ptr<const SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
};

// No animation is applied, so this measures the setup pose, with the skin a new skeleton wears
// before one is chosen.
TEST_F(HeroRigTest, StandsTenUnitsTallAroundItsOrigin) {
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(Sole(), -5, 0.05f);
    const Bone& head = *skeleton.FindBone("head");
    // Two units along the head bone is the crown, so sole and crown together give the 10 units.
    EXPECT_NEAR(head.LocalToWorld({2, 0}).y, 5, 0.1f);
    EXPECT_EQ(skeleton.skinName(), "bo 0");
}

// The ten samples stop at 9/10 of the length, short of the wrap. The lower foot must stay within
// 0.12 of the floor, so either foot may lift as long as the other stands.
TEST_F(HeroRigTest, GroundPosesKeepAFootOnTheFloor) {
    ASSERT_NE(data, nullptr);
    for (const char* animation : {"idle", "fire", "lose", "truot xuong"}) {
        const float length = data->FindAnimation(animation)->duration;
        for (int k = 0; k < 10; ++k) {
            PoseAt(animation, length * static_cast<float>(k) / 10);
            EXPECT_NEAR(Sole(), -5, 0.12f) << animation << " at " << k;
        }
    }
}

TEST_F(HeroRigTest, TheRunLeavesTheFloorBrieflyButNeverSinksIntoIt) {
    ASSERT_NE(data, nullptr);
    const float length = data->FindAnimation("run up")->duration;
    for (int k = 0; k < 16; ++k) {
        PoseAt("run up", length * static_cast<float>(k) / 16);
        // The allowance is lopsided: the sole may rise 0.4 above the floor at -5 but sink just
        // 0.12 below it.
        EXPECT_GT(Sole(), -5.12f) << k;
        EXPECT_LT(Sole(), -4.6f) << k;
    }
}

// PoseAt does not serve here: the aim bones must be moved after Apply, which writes the animated
// pose, and before the world transforms, which carry the aim into the arms.
TEST_F(HeroRigTest, TheFireStanceReachesTheBowHandTowardTheAimBone) {
    ASSERT_NE(data, nullptr);
    state.SetAnimation(0, "fire", true);
    state.Update(0.1f);
    state.Apply(skeleton);
    Bone& aim = *skeleton.FindBone("Aim");
    Bone& aim2 = *skeleton.FindBone("Aim 2");
    aim.x = aim2.x = 0;  // straight up, 30 units over the aim pivot
    aim.y = aim2.y = 30;
    skeleton.UpdateWorldTransform();
    const Bone& shoulder = *skeleton.FindBone("arm L");
    const Vector2 release{skeleton.FindBone("dk cung2")->worldX(), skeleton.FindBone("dk cung2")->worldY()};
    const Vector2 reach = release - shoulder.worldPosition();
    // With the aim straight up, the point must lie well above the shoulder and hardly to the side:
    // an arm still held forward would fail both checks.
    EXPECT_GT(reach.y, 2.8f);
    EXPECT_LT(std::fabs(reach.x), 0.5f);
    // The string hand stays close to the shoulder, drawn back.
    const Vector2 drawn = skeleton.FindBone("hand R")->worldPosition() - skeleton.FindBone("arm R")->worldPosition();
    EXPECT_LT(drawn.magnitude(), 1.0f);
}

}  // namespace
