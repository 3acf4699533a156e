/*
 * Checks how StickmanAnim turns aims, shots and body states into bone angles, skeleton tracks and
 * arm poses. The fixture takes a hero from HeroWorld and keeps direct references to its animation
 * component and body skeleton. An aim changes the spine and chest angles within the call, the two
 * aim bones move at the skeleton's next update, and the return and recoil unfold over physics
 * steps. Death is tested as a lock that most later calls must respect.
 */
#include "game/characters/StickmanAnim.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/tween/TweenRotation.hpp"
#include "game/characters/HeroFixture.hpp"
#include "game/characters/StateAnimator.hpp"

namespace velmora::testing {
namespace {

class StickmanAnimTest : public HeroWorld {
protected:
    // References are bound in the order they are declared, and each is taken from the one before
    // it, so hero, anim and body must stay declared in that order.
    StickmanAnimTest() : hero(MakeHero()), anim(*hero.anima), body(*anim.skeletonAnimationArcher) {
        engine.Step();  // the component starts and finds its bones
    }

    // The angle is signed: for an aim of -45 the tests expect -22.5 here, not 337.5.
    float SpineZ() const { return anim.Spine->localEulerAngles().z; }
    float ChestZ() const { return anim.Chest->localEulerAngles().z; }
    // An empty track gives an empty string, so a comparison fails with a readable message instead
    // of reading through a null entry.
    std::string Track0() const {
        const TrackEntry* entry = body.state().GetCurrent(0);
        return entry ? entry->animationName() : "";
    }
    // A unit vector, counted anticlockwise from +x: 150 gives about (-0.87, 0.5), up and to the
    // left.
    static Vector3 Degrees(float degrees) {
        return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad), 0};
    }

    Stickman& hero;
    StickmanAnim& anim;
    SkeletonAnimation& body;
};

TEST_F(StickmanAnimTest, TheUpperBodyBendsByHalfTheAimEachAndComesBackInFourPhysicsSteps) {
    anim.AimAtDirection(Degrees(60), 1);
    EXPECT_NEAR(SpineZ(), 30, 1e-3f);
    EXPECT_NEAR(ChestZ(), 30, 1e-3f);
    EXPECT_NEAR(anim.aimingAngle, 60, 1e-3f);

    bool backAtRest = false;
    anim.PlayBackIdleAnimation([&backAtRest] { backAtRest = true; });
    EXPECT_EQ(anim.state_anim, StickmanAnim::Anim::IDLE);
    // The angles are read before each step, so the first 6 degrees are already gone when the call
    // returns: 30 becomes 24. Each step takes 6 more, and the fourth reaches 0 and fires the
    // callback.
    for (float expected : {24.0f, 18.0f, 12.0f, 6.0f}) {
        EXPECT_NEAR(SpineZ(), expected, 1e-3f);
        EXPECT_NEAR(ChestZ(), expected, 1e-3f);
        EXPECT_FALSE(backAtRest);
        StepPhysics();
    }
    EXPECT_NEAR(SpineZ(), 0, 1e-6f);
    EXPECT_NEAR(ChestZ(), 0, 1e-6f);
    EXPECT_TRUE(backAtRest);
}

TEST_F(StickmanAnimTest, TheAimAngleIsPositiveAboveTheHorizonForBothSides) {
    struct Row {
        Vector3 direction;
        float side;
        float angle;
    };
    // A hero on the left side measures from +x and one on the right from -x. So 150 on the right
    // is 180 - 150 = 30 above the horizon, and -135 is 45 below it.
    for (const Row& row : {Row{Degrees(0), 1, 0}, Row{Degrees(30), 1, 30}, Row{Degrees(-45), 1, -45},
                           Row{Degrees(150), -1, 30}, Row{Degrees(-135), -1, -45}}) {
        SCOPED_TRACE(row.angle);
        // The side has to be set before the aim, since the angle is measured from the way the hero
        // faces.
        hero.SetSide(row.side > 0 ? Player_Side::Left : Player_Side::Right);
        anim.AimAtDirection(row.direction, 0.5f);
        EXPECT_NEAR(anim.aimingAngle, row.angle, 1e-3f);
        // Half the angle again, although the second argument is now 0.5 and not 1, so that
        // argument does not scale the bend.
        EXPECT_NEAR(SpineZ(), row.angle * 0.5f, 1e-3f);
        EXPECT_EQ(anim.state_anim, StickmanAnim::Anim::FIRE);
        EXPECT_EQ(Track0(), "fire");
        EXPECT_TRUE(body.state().GetCurrent(0)->loop);
    }
}

TEST_F(StickmanAnimTest, TheAimBonesArePlacedForStraightHorizontalAndSlantedAims) {
    ASSERT_NE(anim.dk_cung2, nullptr);
    const float bx = anim.dk_cung2->x;
    const float by = anim.dk_cung2->y;
    // About 21.21, the x and y share of a length of 30 at 45 degrees.
    const float r = 30 / std::sqrt(2.0f);
    struct Row {
        const char* name;
        Vector3 direction;
        Vector2 aim, aim2;
    };
    // Vertical aims keep x at bx and put y at plus or minus 30, without by. On a slant, y follows
    // x along the slope: if bx were 5 and by 2, up and forward would give aim (26.21, 28.21) and
    // aim2 (16.21, 14.21). Down and back has the same x values with both y values negated.
    for (const Row& row : {
             Row{"straight up", {0, 1, 0}, {bx, 30}, {bx, -30}},
             Row{"straight down", {0, -1, 0}, {bx, -30}, {bx, 30}},
             Row{"level towards +x", {1, 0, 0}, {bx + 30, by}, {30 - bx, by}},
             // The skeleton always aims towards +x (the hero is mirrored), so level towards -x
             // reaches forward as every slanted aim does.
             Row{"level towards -x", {-1, 0, 0}, {bx + 30, by}, {30 - bx, by}},
             Row{"up and forward", {1, 1, 0}, {r + bx, (r + bx) + by}, {r - bx, (r - bx) - by}},
             Row{"down and back", {-1, -1, 0}, {r + bx, -(r + bx) - by}, {r - bx, -(r - bx) + by}},
         }) {
        SCOPED_TRACE(row.name);
        anim.AimAtDirection(row.direction, 1);
        EXPECT_NEAR(anim.aim_target.x, row.aim.x, 1e-3f);
        EXPECT_NEAR(anim.aim_target.y, row.aim.y, 1e-3f);
        EXPECT_NEAR(anim.aim2_target.x, row.aim2.x, 1e-3f);
        EXPECT_NEAR(anim.aim2_target.y, row.aim2.y, 1e-3f);
        // After the skeleton's next update the two bones stand there.
        engine.Step();
        EXPECT_NEAR(anim.aim->x, row.aim.x, 1e-3f);
        EXPECT_NEAR(anim.aim->y, row.aim.y, 1e-3f);
        EXPECT_NEAR(anim.aim2->x, row.aim2.x, 1e-3f);
        EXPECT_NEAR(anim.aim2->y, row.aim2.y, 1e-3f);
    }
    // The targets stay after the shot, until the next aim.
    anim.PlayBackIdleAnimation({});
    RunSeconds(0.2);
    // The last row aimed down and back, so its x is the one that must remain after the return has
    // finished.
    EXPECT_NEAR(anim.aim->x, r + bx, 1e-3f);
}

TEST_F(StickmanAnimTest, TheBodyAnimationsSkipWhatIsPlayingAndAnythingAfterDeath) {
    anim.PlayJumpAnimation();
    TrackEntry* jump = body.state().GetCurrent(0);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->animationName(), "jump");
    // Moves the track on, so that a restart would show in its time as well as in the entry's
    // address.
    engine.Step();
    const float into = jump->trackTime;
    anim.PlayJumpAnimation();
    EXPECT_EQ(body.state().GetCurrent(0), jump) << "called every step in the air, it starts once";
    EXPECT_FLOAT_EQ(jump->trackTime, into);

    struct Row {
        void (StickmanAnim::*play)();
        const char* animation;
        StickmanAnim::Anim state;
    };
    // The first two rows share "run up" and follow each other, so the state has to change even
    // though the animation's name does not.
    for (const Row& row : {Row{&StickmanAnim::PlayGoAnimation, "run up", StickmanAnim::Anim::RUN},
                           Row{&StickmanAnim::PlayRunUpAnimation, "run up", StickmanAnim::Anim::RUN_UP},
                           Row{&StickmanAnim::PlaySlideAnimation, "truot xuong", StickmanAnim::Anim::SLIDE},
                           Row{&StickmanAnim::PlayWinAnimation, "win", StickmanAnim::Anim::WIN},
                           Row{&StickmanAnim::PlayLoseAnimation, "lose", StickmanAnim::Anim::LOSE},
                           Row{&StickmanAnim::PlayGetGoldAnimation, "nhat bau vat", StickmanAnim::Anim::GET_GOLD},
                           Row{&StickmanAnim::PlayIdle, "idle", StickmanAnim::Anim::IDLE}}) {
        SCOPED_TRACE(row.animation);
        std::invoke(row.play, anim);
        EXPECT_EQ(anim.state_anim, row.state);
        EXPECT_EQ(Track0(), row.animation);
    }

    anim.PlayDieAnimation();
    EXPECT_EQ(Track0(), "die");
    EXPECT_FALSE(body.state().GetCurrent(0)->loop);
    // Dying again is in the list too: a second call must leave the track on "die".
    for (auto play : {&StickmanAnim::PlayIdle, &StickmanAnim::PlayGoAnimation, &StickmanAnim::PlayJumpAnimation,
                      &StickmanAnim::PlayWinAnimation, &StickmanAnim::PlayDieAnimation}) {
        std::invoke(play, anim);
        EXPECT_EQ(anim.state_anim, StickmanAnim::Anim::DIE);
        EXPECT_EQ(Track0(), "die");
    }
    anim.PlayIdleAnimation();
    EXPECT_EQ(anim.state_anim, StickmanAnim::Anim::IDLE) << "the one operation death does not block";
    EXPECT_EQ(Track0(), "idle");
    // With no mix duration the idle pose replaces the death pose at once, without a blend.
    EXPECT_FLOAT_EQ(body.state().GetCurrent(0)->mixDuration, 0);
    EXPECT_FLOAT_EQ(body.state().GetCurrent(0)->attachmentThreshold, 1);
}

TEST_F(StickmanAnimTest, TheArmAnimatorFollowsTheWeaponTypeAndThePull) {
    // This is the fixture's own hero, which never gets a weapon; the loop arms other heroes, and
    // this one is checked afterwards.
    StateAnimator& arms = *anim.ArcherAnim;
    for (WEAPON_TYPE type : {WEAPON_TYPE::BOW, WEAPON_TYPE::GUN, WEAPON_TYPE::SNIPER, WEAPON_TYPE::LAUNCHER, WEAPON_TYPE::VIP}) {
        SCOPED_TRACE(static_cast<int>(type));
        // A new hero for each type, so no arm state is left over from the weapon before.
        Stickman& holder = MakeHero();
        GiveRecordingBow(holder, type);
        StateAnimator& its = *holder.anima->ArcherAnim;
        EXPECT_EQ(its.CurrentState(), StickmanAnim::IdleStateOf(type));
        holder.anima->PlayDrawAnimation(0.25f);
        EXPECT_EQ(its.CurrentState(), StickmanAnim::AimStateOf(type));
        EXPECT_NEAR(its.NormalizedTime(), 0.25f, 1e-4f) << "the aim pose starts where the pull strength says";
    }
    EXPECT_EQ(arms.CurrentState(), "") << "a hero without a weapon leaves its arm animator alone";
    // The loop takes its expected names from these same functions, so it cannot notice a wrong
    // name. These two literals pin the actual text.
    EXPECT_STREQ(StickmanAnim::IdleStateOf(WEAPON_TYPE::BOW), "AcherIdle");
    EXPECT_STREQ(StickmanAnim::AimStateOf(WEAPON_TYPE::VIP), "VIPAim");
}

TEST_F(StickmanAnimTest, AfterStopAllAnimatorsAimingRecoilAndReturnDoNothing) {
    GameObject& ornament = hero.gameObject().CreateChild("Ornament");
    auto& sway = ornament.AddComponent<TweenRotation>();
    sway.to = {0, 0, 10};
    sway.style = TweenStyle::PingPong;
    // Only tweens in this list are paused and resumed by the animation component; being a child of
    // the hero is not what the test relies on.
    anim.rotAnims.emplace_back(&sway);

    // Leaves a bend of 20 degrees and a paused sway, so that a later call that still worked would
    // show.
    anim.AimAtDirection(Degrees(40), 1);
    EXPECT_FALSE(sway.enabled()) << "the idle sway pauses while aiming";
    anim.StopAllAnimators();
    EXPECT_TRUE(anim.isDie);
    EXPECT_FALSE(anim.ArcherAnim->enabled());
    EXPECT_FALSE(anim.LegAnim->enabled());

    const float bent = SpineZ();
    // Each of these calls would leave a mark: the aim would bend the spine to -20, the recoil
    // would rock it, and the return would bring it to 0 and set the flag.
    anim.AimAtDirection(Degrees(-40), 1);
    anim.HitAnim();
    bool called = false;
    anim.PlayBackIdleAnimation([&called] { called = true; });
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(SpineZ(), bent);
    EXPECT_FALSE(called);
    EXPECT_FALSE(sway.enabled());
    EXPECT_NEAR(anim.aimingAngle, 40, 1e-3f);
}

TEST_F(StickmanAnimTest, TheRecoilRocksSevenDegreesAndRestartsTheIdleSway) {
    GameObject& ornament = hero.gameObject().CreateChild("Ornament");
    auto& sway = ornament.AddComponent<TweenRotation>();
    sway.to = {0, 0, 10};
    anim.rotAnims.emplace_back(&sway);
    anim.HitAnim();
    EXPECT_FALSE(sway.enabled());
    // The first degree is applied within the call, before any step.
    EXPECT_NEAR(SpineZ(), 1, 1e-4f);
    float highest = SpineZ();
    // Fourteen steps cover the swing out and back. The peak is gathered on the way because the
    // angle is back at 0 when the loop ends.
    for (int i = 0; i < 14; ++i) {
        StepPhysics();
        highest = std::max(highest, SpineZ());
    }
    EXPECT_NEAR(highest, 7, 1e-3f);
    EXPECT_NEAR(SpineZ(), 0, 1e-4f);
    EXPECT_TRUE(sway.enabled());
}

TEST_F(StickmanAnimTest, TheReleasePointIsTheBowHandBone) {
    // Away from the origin, a release point that ignored the hero's own position would give a
    // different result.
    hero.transform().SetPosition({12, -3, 0});
    engine.Step();
    const Bone* release = body.skeleton().FindBone("dk cung2");
    const Vector3 expected = body.BoneWorldPosition(*release);
    // Compared without a tolerance, since no step runs between the two readings and both come from
    // the same pose.
    EXPECT_EQ(anim.shoot(), expected);
    EXPECT_GT(std::fabs(anim.shoot().x - 12), 0.01f) << "the hand is off the body's centre";
}

}  // namespace
}  // namespace velmora::testing
