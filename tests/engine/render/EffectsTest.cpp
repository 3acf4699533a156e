/*
 * Checks lines, trails and particle systems by their point and particle counts and positions,
 * without drawing anything. Trails and effects that start by themselves are driven by
 * engine.Step(), which runs whole frames; the other particle tests turn playOnAwake off and call
 * Simulate with chosen times, so that ages can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/render/Render.hpp"

using namespace velmora;

namespace {

// Effects simulate without a render system: an engine and objects are enough.
class EffectsTest : public ::testing::Test {
protected:
    // The returned reference belongs to an object in the active scene of this test's own engine,
    // so nothing carries over to the next test.
    GameObject& Make(const char* name) { return engine.scenes().GetActiveScene().CreateObject(name); }
    Engine engine;
};

TEST_F(EffectsTest, LineRendererKeepsPointsWhenTheCountChanges) {
    auto& line = Make("drag line").AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {1, 2, 10});
    line.SetPosition(1, {3, 4, 10});
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    EXPECT_EQ(line.GetPosition(0), (Vector3{1, 2, 10}));
    // Growing again must give a fresh point at zero, not bring back the {3, 4, 10} that was cut
    // off.
    line.SetPositionCount(2);
    EXPECT_EQ(line.GetPosition(1), (Vector3{0, 0, 0}));
}

TEST_F(EffectsTest, TrailRecordsMovementAndForgetsOldPoints) {
    GameObject& arrow = Make("arrow");
    auto& trail = arrow.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;
    for (int frame = 0; frame < 20; ++frame) {
        // A step of 1.0 a frame is above the minimum distance of 0.5, so each frame adds a point.
        arrow.transform().SetPosition({frame * 1.0f, 0, 0});
        engine.Step();
    }
    // 1/60 s a frame: about 30 frames fit in half a second, so all 20 points are there.
    EXPECT_EQ(trail.positionCount(), 20);
    EXPECT_EQ(trail.GetPosition(0), (Vector3{0, 0, 0}));
    engine.Step();  // standing still adds nothing
    EXPECT_EQ(trail.positionCount(), 20);
    trail.emitting = false;
    // 40 frames last about 0.67 s, longer than the 0.5 s a point lives, so the trail empties.
    for (int frame = 0; frame < 40; ++frame) engine.Step();
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    // The arrow has not moved, yet a trail that is empty takes its first point at once.
    engine.Step();
    EXPECT_EQ(trail.positionCount(), 1);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(EffectsTest, TrailStartsAfreshWhenSwitchedBackOn) {
    GameObject& arrow = Make("arrow");
    auto& trail = arrow.AddComponent<TrailRenderer>();
    for (int frame = 0; frame < 5; ++frame) {
        arrow.transform().SetPosition({frame * 2.0f, 0, 0});
        engine.Step();
    }
    EXPECT_GT(trail.positionCount(), 1);
    trail.SetEnabled(false);
    // No frame runs in between: switching off and on must clear the points by itself.
    trail.SetEnabled(true);
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(EffectsTest, BurstEmitsAtOnceAndParticlesDieAfterTheirLifetime) {
    GameObject& hit = Make("impact");
    auto& effect = hit.AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    effect.loop = false;
    effect.duration = 0.5f;
    effect.rateOverTime = 0;
    effect.startLifetime = 0.3f;
    // Twelve particles at the start and five more after 0.2 s.
    effect.bursts = {{0, 12}, {0.2f, 5}};
    effect.Play();
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.particleCount(), 12);
    // At 0.25 s the second burst has fired and the first is still younger than 0.3 s, so 12 + 5 =
    // 17 are alive.
    effect.Simulate(0.25f);
    EXPECT_EQ(effect.particleCount(), 17);
    effect.Simulate(0.1f);  // the first twelve are 0.35 s old
    EXPECT_EQ(effect.particleCount(), 5);
    // At 0.65 s the last five are 0.45 s old and gone. The duration of 0.5 s is over too and the
    // effect does not loop, so it stops playing.
    effect.Simulate(0.3f);
    EXPECT_EQ(effect.particleCount(), 0);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(EffectsTest, ContinuousEmissionFollowsTheRateAndStops) {
    auto& glow = Make("lava glow").AddComponent<ParticleSystem>();
    glow.playOnAwake = false;
    glow.rateOverTime = 20;
    glow.startLifetime = 10.0f;
    glow.Play();
    // Ten steps of 0.1 s at 20 a second make 20 particles; the check allows one more or less for
    // rounding.
    for (int i = 0; i < 10; ++i) glow.Simulate(0.1f);
    EXPECT_NEAR(glow.particleCount(), 20, 1);
    glow.Stop();
    EXPECT_FALSE(glow.isPlaying());
    glow.Simulate(0.5f);
    EXPECT_NEAR(glow.particleCount(), 20, 1);  // the live ones finish their lives
    glow.Stop(true);
    EXPECT_EQ(glow.particleCount(), 0);
    glow.Emit(7);
    EXPECT_EQ(glow.particleCount(), 7);
    glow.maxParticles = 8;
    // 7 + 7 would be 14, but maxParticles cuts the total to 8.
    glow.Emit(7);
    EXPECT_EQ(glow.particleCount(), 8);
}

TEST_F(EffectsTest, ParticlesFlyInTheirDirectionAndFallWithGravity) {
    GameObject& spout = Make("spout");
    spout.transform().SetPosition({5, 0, 0});
    auto& effect = spout.AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    effect.spreadAngle = 0;
    effect.startSpeed = 10;
    effect.direction = {1, 0};
    effect.gravityModifier = 1;
    effect.startLifetime = 5;
    effect.Emit(1);
    spout.transform().SetPosition({100, 100, 0});  // world-space particles stay where they were born
    for (int i = 0; i < 10; ++i) effect.Simulate(0.1f);
    ASSERT_EQ(effect.particleCount(), 1);
    // Born at x = 5 and flying at 10 a second for one second, the particle reaches 15.
    EXPECT_NEAR(effect.GetParticlePosition(0).x, 15, 1e-3f);
    // The exact fall after one second is 4.905. Steps of 0.1 s may give about 4.41 or 5.40,
    // depending on whether position or speed is updated first, and the tolerance covers both.
    EXPECT_NEAR(effect.GetParticlePosition(0).y, -0.5f * 9.81f, 0.6f);
}

TEST_F(EffectsTest, MirroredEmitterShootsTheOtherWay) {
    GameObject& hero = Make("hero facing right");
    // The negative x scale must turn the emitter's direction from right to left.
    hero.transform().SetLocalScale({-1, 1, 1});
    auto& effect = hero.AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    effect.spreadAngle = 0;
    effect.direction = {1, 0};
    effect.Emit(1);
    effect.Simulate(0.1f);
    EXPECT_LT(effect.GetParticlePosition(0).x, -0.1f);
}

TEST_F(EffectsTest, PlayOnAwakeStartsAtTheFirstUpdateOnceActive) {
    GameObject& holder = Make("effect");
    holder.SetActive(false);
    auto& effect = holder.AddComponent<ParticleSystem>();
    effect.bursts = {{0, 4}};  // set after creation, still used by the first play
    effect.rateOverTime = 0;
    // While its object is inactive the effect must not start, and this frame must not use up its
    // automatic start.
    engine.Step();
    EXPECT_FALSE(effect.isPlaying());
    holder.SetActive(true);
    engine.Step();
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.particleCount(), 4);

    auto& quiet = Make("quiet").AddComponent<ParticleSystem>();
    quiet.playOnAwake = false;
    engine.Step();
    EXPECT_FALSE(quiet.isPlaying());
}

}  // namespace
