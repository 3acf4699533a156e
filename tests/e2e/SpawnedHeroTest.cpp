// The hero a level spawns, as the player meets him in the gameplay scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/SkeletonAnimation.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "e2e/GameplayFixture.hpp"

namespace velmora {
namespace {

class SpawnedHeroTest : public testing::GameplayTest {
protected:
    // How far the bone is turned beyond its animated pose while the hero aims `degrees` above
    // the horizontal, forward.
    float BendOf(const char* bone, float degrees) {
        StickmanAnim& anim = *hero().anima;
        const float r = degrees * Mathf::Deg2Rad;
        const float forward = anim.Side();
        anim.AimAtDirection({forward * std::cos(r), std::sin(r), 0}, 1);
        engine->Step();
        const float bent = Bone(bone).rotation;
        anim.AimAtDirection({forward, 0, 0}, 1);
        engine->Step();
        return bent - Bone(bone).rotation;
    }

    Stickman& hero() {
        Stickman* stickman = Scene::FindObjectOfType<Stickman>();
        EXPECT_NE(stickman, nullptr) << "the level spawned no hero";
        return *stickman;
    }
    const velmora::Bone& Bone(const char* name) { return *hero().anima->skeletonAnimationArcher->skeleton().FindBone(name); }
};

// Spine and chest each lean a quarter of the aim (their joints turn by half, their bones by
// half of that), so a steep aim no longer folds the hero over backwards.
TEST_F(SpawnedHeroTest, TheUpperBodyLeansAQuarterOfTheAimAtEachJoint) {
    OpenLevel(Replay("01.solution.json"));
    engine->RunFrames(30);
    for (const float aim : {60.0f, 80.0f, -40.0f}) {
        EXPECT_NEAR(BendOf("spine", aim), aim * 0.25f, 0.5f) << aim;
        EXPECT_NEAR(BendOf("chest", aim), aim * 0.25f, 0.5f) << aim;
    }
}

}  // namespace
}  // namespace velmora
