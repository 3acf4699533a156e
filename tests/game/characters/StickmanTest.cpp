/*
 * Drives the Stickman through its public calls and reads the outcome from its joints, its
 * animation state and a RecordingBow, which logs the calls it receives. In the weapon tests
 * MakeHero builds the hero, GiveRecordingBow equips it, the log is cleared, and then Aim or Attack
 * is called. The clearing matters because equipping leaves entries of its own. IsAlive and
 * allowAttack are separate gates on both actions, so tests set or restore one to examine the
 * other. Where each row makes its own hero, the old one is destroyed and the engine stepped before
 * the next row.
 */
#include "game/characters/Stickman.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/HeroFixture.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/characters/StickmanPart.hpp"

namespace velmora::testing {
namespace {

using StickmanTest = HeroWorld;

// A failed ASSERT returns from this helper alone: a missing joint is not dereferenced, and the
// calling test goes on to the next joint. The name tells the failures apart.
void ExpectLimits(const Ref<HingeJoint2D>& joint, float min, float max, const char* name) {
    ASSERT_TRUE(joint) << name;
    EXPECT_TRUE(joint->useLimits()) << name;
    EXPECT_FLOAT_EQ(joint->limits().min, min) << name;
    EXPECT_FLOAT_EQ(joint->limits().max, max) << name;
}

TEST_F(StickmanTest, CreationLeavesTheBodyDynamicAndTheLimbsCarriedByTheSkeleton) {
    Stickman& hero = MakeHero();
    ASSERT_TRUE(hero.rigidbody2DStick);
    EXPECT_EQ(hero.rigidbody2DStick->bodyType(), RigidbodyType2D::Dynamic);
    // There are at least as many parts as the eight joints checked below. Until the hero is to
    // fall apart, the limbs are Kinematic with their colliders off, so the physics neither moves
    // them nor lets them collide.
    ASSERT_GE(hero.parts.size(), 8u);
    for (const Ref<StickmanPart>& part : hero.parts) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->MainStick(), &hero);
        EXPECT_EQ(part->Rig2D()->bodyType(), RigidbodyType2D::Kinematic) << part->gameObject().name();
        EXPECT_FALSE(part->Col2D()->enabled()) << part->gameObject().name();
    }
    for (const Ref<HingeJoint2D>* joint : {&hero.RightKnee, &hero.LeftKnee, &hero.RightHand, &hero.LeftHand, &hero.RightLeg,
                                           &hero.LeftLeg, &hero.RightArm, &hero.LeftArm}) {
        ASSERT_TRUE(*joint);
    }
    EXPECT_EQ(hero.RightKnee->gameObject().name(), "RightKnee") << "each joint sits on the limb that it names";
    EXPECT_EQ(hero.LeftArm->gameObject().name(), "LeftArm");
    ASSERT_NE(hero.weaponHoldRight(), nullptr);
    ASSERT_NE(hero.weaponHoldLeft(), nullptr);
    EXPECT_EQ(hero.weaponHoldRight()->parent(), &hero.RightHand->transform());
    EXPECT_EQ(hero.weaponHoldLeft()->parent(), &hero.LeftHand->transform());
    EXPECT_FALSE(hero.equiped);
    EXPECT_TRUE(hero.allowAttack);
}

// Right goes with a scale of -1 and Left with 1. Mirroring turns a range [min, max] into [-max,
// -min], so hands limited to 0..60 on one side are limited to -60..0 on the other. A change to one
// side's limits needs the matching change on the other.
TEST_F(StickmanTest, SetSideMirrorsTheHeroAndTurnsTheJointLimits) {
    Stickman& hero = MakeHero();
    struct Row {
        Player_Side side;
        float scaleX;
        // The two legs have opposite ranges and trade them when the side changes. The two knees
        // share one range, and so do the two hands.
        JointAngleLimits2D rightLeg, leftLeg, knees, hands;
    };
    for (const Row& row : {Row{Player_Side::Right, -1, {-90, 0}, {0, 90}, {-90, 0}, {0, 60}},
                           Row{Player_Side::Left, 1, {0, 90}, {-90, 0}, {0, 90}, {-60, 0}}}) {
        SCOPED_TRACE(static_cast<int>(row.side));
        hero.SetSide(row.side);
        EXPECT_EQ(hero.transform().localScale(), (Vector3{row.scaleX, 1, 1}));
        EXPECT_FLOAT_EQ(hero.Side(), row.scaleX);
        ExpectLimits(hero.RightLeg, row.rightLeg.min, row.rightLeg.max, "RightLeg");
        ExpectLimits(hero.LeftLeg, row.leftLeg.min, row.leftLeg.max, "LeftLeg");
        ExpectLimits(hero.RightKnee, row.knees.min, row.knees.max, "RightKnee");
        ExpectLimits(hero.LeftKnee, row.knees.min, row.knees.max, "LeftKnee");
        ExpectLimits(hero.RightHand, row.hands.min, row.hands.max, "RightHand");
        ExpectLimits(hero.LeftHand, row.hands.min, row.hands.max, "LeftHand");
    }
}

TEST_F(StickmanTest, ABowIsHeldInTheLeftHandAndEverythingElseInTheRight) {
    struct Row {
        WEAPON_TYPE type;
        bool left;
    };
    for (const Row& row : {Row{WEAPON_TYPE::BOW, true}, Row{WEAPON_TYPE::GUN, false}, Row{WEAPON_TYPE::SNIPER, false},
                           Row{WEAPON_TYPE::LAUNCHER, false}, Row{WEAPON_TYPE::VIP, false}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // A new hero for each weapon, so that equiped, the idle pose and the single SetWeapon call
        // come from this row's weapon.
        Stickman& hero = MakeHero();
        RecordingBow& bow = GiveRecordingBow(hero, row.type);
        const FollowTransform& follow = *bow.GetComponent<FollowTransform>();
        EXPECT_EQ(follow.transformToFollow.get(), row.left ? hero.weaponHoldLeft() : hero.weaponHoldRight());
        EXPECT_TRUE(follow.followPosition);
        EXPECT_TRUE(follow.followRotation);
        EXPECT_EQ(bow.holder.get(), &hero);
        EXPECT_EQ(bow.Count("SetWeapon"), 1);
        EXPECT_TRUE(hero.equiped);
        EXPECT_EQ(hero.HoldingWeaponType(), row.type);
        EXPECT_EQ(hero.anima->state_anim, StickmanAnim::Anim::IDLE) << "equipping starts the idle pose";

        // Each physics step the weapon is put on its holder (held still here).
        hero.anima->skeletonAnimationArcher->timeScale = 0;
        // Moving the root carries the holders along, so a weapon that was placed once and then
        // left behind would fail the position checks.
        hero.transform().SetPosition({5, 2, 0});
        StepPhysics();
        StepPhysics();
        const Transform& holder = *follow.transformToFollow;
        EXPECT_NEAR(bow.transform().position().x, holder.position().x, 1e-4f);
        EXPECT_NEAR(bow.transform().position().y, holder.position().y, 1e-4f);
        EXPECT_NEAR(bow.transform().eulerAngles().z, holder.eulerAngles().z, 1e-3f);
        Destroy(&hero.gameObject());
        engine.Step();
    }
}

TEST_F(StickmanTest, HoldingWeaponIdIsZeroWithoutAWeapon) {
    Stickman& hero = MakeHero();
    // 0 is also an ID that a bow can have, as the bows in GameDataTest show. Whether a weapon is
    // held is told by equiped and not by the ID.
    EXPECT_EQ(hero.HoldingWeaponID(), 0);
    RecordingBow& bow = GiveRecordingBow(hero);
    bow.ID = 7;
    EXPECT_EQ(hero.HoldingWeaponID(), 7);
}

TEST_F(StickmanTest, AimTurnsTheHeroShowsTheLineAndPullsTheStringToTheRightHand) {
    Stickman& hero = MakeHero();
    RecordingBow& bow = GiveRecordingBow(hero);
    engine.Step();
    struct Row {
        Vector3 direction;
        float scaleX;
    };
    // A positive x gives scale 1. Zero counts with the negative side, so aiming straight up or
    // straight down gives -1 whichever way the hero faced before.
    for (const Row& row : {Row{{1, 0.5f, 0}, 1}, Row{{-1, 0.5f, 0}, -1}, Row{{0, 1, 0}, -1}, Row{{0, -1, 0}, -1}}) {
        SCOPED_TRACE(row.direction.x);
        bow.calls.clear();
        hero.Aim(row.direction, 0.7f);
        EXPECT_FLOAT_EQ(hero.transform().localScale().x, row.scaleX) << "x = 0 faces the hero to the Right";
        ASSERT_EQ(bow.Count("ShowShootLine"), 1);
        // Reading calls[0] relies on the guide line being the first thing that Aim asks of the
        // bow, and on the log having been cleared just before.
        EXPECT_FLOAT_EQ(bow.calls[0].multiplier, 0.7f);
        ASSERT_EQ(bow.Count("LineDrag"), 1);
        // The holder is read after Aim has returned and must equal the drag point exactly, so the
        // string has to be pulled to the hand's final place, after the hero has turned.
        const Vector3 hand = hero.RightHand->transform().Find("RightHolder")->position();
        EXPECT_EQ(bow.lastDrag, hand);
        EXPECT_TRUE(hero.aimingYa);
        EXPECT_EQ(hero.anima->state_anim, StickmanAnim::Anim::FIRE);
    }
}

TEST_F(StickmanTest, AimIsRefusedWhenDeadLockedOrMidShot) {
    struct Row {
        const char* why;
        bool alive, allow, shooting;
    };
    // Each row breaks exactly one of the three conditions and leaves the other two in order, so a
    // refusal can be traced to that condition.
    for (const Row& row : {Row{"dead", false, true, false}, Row{"locked", true, false, false}, Row{"mid-shot", true, true, true}}) {
        SCOPED_TRACE(row.why);
        Stickman& hero = MakeHero();
        RecordingBow& bow = GiveRecordingBow(hero);
        hero.IsAlive = row.alive;
        hero.allowAttack = row.allow;
        hero.shootingarrow = row.shooting;
        bow.calls.clear();
        // The direction points to the negative side, which would turn the scale to -1 if the aim
        // were accepted. A scale still at 1 therefore shows that the refusal came before the turn.
        hero.Aim({-1, 1, 0}, 1);
        EXPECT_FLOAT_EQ(hero.transform().localScale().x, 1) << "no side change";
        EXPECT_TRUE(bow.calls.empty()) << "no guide line, no string pull";
        EXPECT_FALSE(hero.aimingYa);
        EXPECT_FLOAT_EQ(hero.anima->Spine->localEulerAngles().z, 0);
        Destroy(&hero.gameObject());
        engine.Step();
    }
}

TEST_F(StickmanTest, AShotReleasesItsVolleysATenthOfASecondApartEachAimedLower) {
    struct Row {
        int repeatArrow;
        std::vector<double> times;
        int arrowEvents;  // two shoot points: one event per arrow of every volley
    };
    // The events are volleys times shoot points: 1 * 2 = 2 and 3 * 2 = 6.
    for (const Row& row : {Row{1, {0}, 2}, Row{3, {0, 0.1, 0.2}, 6}}) {
        SCOPED_TRACE(row.repeatArrow);
        Stickman& hero = MakeHero();
        RecordingBow& bow = GiveRecordingBow(hero, WEAPON_TYPE::BOW, row.repeatArrow);
        int shots = 0, arrows = 0;
        hero.OnStickmanOneArow.Subscribe([&shots] { ++shots; });
        hero.OnStickmanFire.Subscribe([&arrows] { ++arrows; });
        engine.Step();
        // Read before the release while the hero stands still. Once it has been moved, the bow
        // would report other points, and there would be nothing to compare the captured ones with.
        const std::vector<Vector3> pointsAtRelease = bow.GetCurrenShootPositions();
        const std::vector<Vector3> directionsAtRelease = bow.GetCurrenShootDirections();
        bow.calls.clear();

        const double released = Time::timeAsDouble();
        hero.Attack(0.6f);
        EXPECT_EQ(bow.Count("Shoot"), 1) << "the first volley leaves inside the call";
        // The flag is already down when Attack returns, even with two more volleys to come, so it
        // does not tell whether a shot is finished.
        EXPECT_FALSE(hero.shootingarrow);
        EXPECT_EQ(shots, 1);
        hero.transform().SetPosition({20, 20, 0});  // the repeat volleys keep the points of the release
        // The last volley leaves at 0.2 s. The remaining 0.3 s leave room for a surplus volley to
        // show up and for the drawn arrows to come back.
        RunSeconds(0.5);

        const std::vector<RecordingBow::Call> volleys = bow.Shots();
        // Stops the test on a wrong count, because the loop uses the same index for volleys and
        // row.times.
        ASSERT_EQ(volleys.size(), row.times.size());
        for (std::size_t i = 0; i < volleys.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(volleys[i].time - released, row.times[i], 1e-4);
            EXPECT_FLOAT_EQ(volleys[i].multiplier, 0.6f);
            // The reduction grows by 0.12 with each volley: 0, then 0.12, then 0.24. The first
            // volley is shot from the bow's live points and the later ones from those captured at
            // the release.
            EXPECT_NEAR(volleys[i].reduce.y, 0.12f * static_cast<float>(i), 1e-6f);
            EXPECT_EQ(volleys[i].fromCapturedPoints, i > 0);
        }
        if (row.repeatArrow > 1) {
            EXPECT_EQ(bow.capturedPositions, pointsAtRelease);
            EXPECT_EQ(bow.capturedDirections, directionsAtRelease);
        }
        EXPECT_EQ(arrows, row.arrowEvents) << "every arrow that leaves is counted once";
        EXPECT_EQ(shots, 1) << "one shot, however many volleys";
        EXPECT_EQ(bow.Count("ShowFakeArrowAgain"), 1) << "the drawn arrows come back once the body is at rest";
        Destroy(&hero.gameObject());
        engine.Step();
    }
}

TEST_F(StickmanTest, AttackIsRefusedWhenDeadOrLockedButNotMidShot) {
    Stickman& hero = MakeHero();
    RecordingBow& bow = GiveRecordingBow(hero);
    int shots = 0;
    hero.OnStickmanOneArow.Subscribe([&shots] { ++shots; });
    hero.shootingarrow = true;
    hero.Attack(0);
    EXPECT_EQ(bow.Count("Shoot"), 1) << "a release with force 0 while a volley is out still shoots";
    // First refusal: the hero is dead. IsAlive is then put back by hand and AnimWin takes
    // allowAttack away, so the last Attack is refused by the lock alone. Both counts must stay at
    // the 1 from the first shot.
    hero.StickmanDie(false);
    hero.Attack(1);
    hero.IsAlive = true;
    hero.AnimWin();
    hero.Attack(1);
    EXPECT_EQ(bow.Count("Shoot"), 1);
    EXPECT_EQ(shots, 1);
}

TEST_F(StickmanTest, TheEndingAnimationsLockTheHeroForGood) {
    struct Row {
        const char* name;
        // Pointers to member functions let one loop body check all the animation calls.
        void (Stickman::*call)();
        StickmanAnim::Anim state;
        bool locks;
    };
    for (const Row& row : {Row{"AnimGo", &Stickman::AnimGo, StickmanAnim::Anim::RUN, true},
                           Row{"AnimWin", &Stickman::AnimWin, StickmanAnim::Anim::WIN, true},
                           Row{"AnimLose", &Stickman::AnimLose, StickmanAnim::Anim::LOSE, true},
                           Row{"AnimGetGold", &Stickman::AnimGetGold, StickmanAnim::Anim::GET_GOLD, true},
                           Row{"AnimDie", &Stickman::AnimDie, StickmanAnim::Anim::DIE, true},
                           Row{"AnimIdle", &Stickman::AnimIdle, StickmanAnim::Anim::IDLE, false}}) {
        SCOPED_TRACE(row.name);
        Stickman& hero = MakeHero();
        // FIRE is not expected by any row, so each call has to set the state itself. Without this
        // the AnimIdle row could pass on a hero that was idle already.
        hero.anima->state_anim = StickmanAnim::Anim::FIRE;
        (hero.*row.call)();
        EXPECT_EQ(hero.anima->state_anim, row.state);
        EXPECT_EQ(hero.allowAttack, !row.locks);
        EXPECT_TRUE(hero.IsAlive) << "only StickmanDie changes IsAlive";
        Destroy(&hero.gameObject());
        engine.Step();
    }
}

TEST_F(StickmanTest, LandedArrowsAreReportedWithHowTheyLanded) {
    Stickman& hero = MakeHero();
    std::vector<std::pair<bool, bool>> heard;
    // Each pair holds nail first and wall second, as in the event. Comparing whole vectors checks
    // the order and the number of the reports as well.
    hero.OnStickmanFireArrow.Subscribe([&heard](bool nail, bool wall) { heard.emplace_back(nail, wall); });
    hero.CheckOverArrow(true, false);
    hero.CheckOverArrow(false, true);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(StickmanTest, ThePathSwitchesReachTheFollowerAndTheSetter) {
    Stickman& hero = MakeHero();
    // The path component is added after the hero was built, and the hero must have found it by the
    // time SetTargetPathDestination returns.
    auto& path = hero.gameObject().AddComponent<StickmanFindPath>();
    GameObject& goal = scene().CreateObject("Princess");
    EXPECT_FALSE(hero.pathFollower->enabled()) << "the follower waits for the hero to stand on ground";
    hero.SetTargetPathDestination(&goal.transform(), true);
    EXPECT_EQ(hero.stick_path.get(), &path);
    EXPECT_EQ(hero.pathDestination->target.get(), &goal.transform());
    EXPECT_TRUE(path.isStartMoving);
    // Two separate switches: SetStartPathFollow enables the follower, while SetStartFindPath and
    // the second argument of SetTargetPathDestination set isStartMoving on the path component. A
    // null goal clears the setter's target.
    hero.SetStartPathFollow(true);
    EXPECT_TRUE(hero.pathFollower->enabled());
    hero.SetStartFindPath(false);
    EXPECT_FALSE(path.isStartMoving);
    hero.SetTargetPathDestination(nullptr, false);
    EXPECT_FALSE(hero.pathDestination->target);
    hero.SetStartPathFollow(false);
    EXPECT_FALSE(hero.pathFollower->enabled());
}

TEST_F(StickmanTest, TheLavaDeathBurnsTheOutfitAwayUnderFlames) {
    Stickman& hero = MakeHero(5);
    engine.Step();
    SkeletonAnimation& body = *hero.anima->skeletonAnimationArcher;
    EXPECT_EQ(body.skeleton().skinName(), "outfit 5");
    GameObject& flames = hero.anima->skeletonAnimationFire->gameObject();
    EXPECT_FALSE(flames.activeSelf());
    // The sequence runs up to its first wait inside StartSequence, so the skin, the pose and the
    // flames can be checked without a step in between.
    hero.StartSequence(hero.AnimDieBecauseCollisionToLava());
    EXPECT_EQ(body.skeleton().skinName(), "bo 0");
    EXPECT_EQ(hero.anima->state_anim, StickmanAnim::Anim::DIE);
    EXPECT_TRUE(flames.activeSelf());
    EXPECT_FALSE(hero.spawn->gameObject().activeSelf()) << "the hero's effects go out with it";
    // 0.66 s and then 0.76 s lie on either side of the 0.7 s, with room for the length of a step.
    RunSeconds(0.66);
    EXPECT_TRUE(flames.activeSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(flames.activeSelf()) << "0.7 s of flames";
    EXPECT_TRUE(hero.IsAlive) << "the controller decides about life";
}

TEST_F(StickmanTest, TheMonsterDeathCirclesStarsForAMoment) {
    Stickman& hero = MakeHero();
    GameObject& stars = hero.anima->skeletonAnimationRotate->gameObject();
    hero.StartSequence(hero.AnimDieBecauseCollisionToEnenmy());
    EXPECT_TRUE(stars.activeSelf());
    EXPECT_EQ(hero.anima->state_anim, StickmanAnim::Anim::DIE);
    // The checks at 0.26 s and 0.32 s enclose the moment at which the stars go out.
    RunSeconds(0.26);
    EXPECT_TRUE(stars.activeSelf());
    RunSeconds(0.06);
    EXPECT_FALSE(stars.activeSelf());
}

TEST_F(StickmanTest, DummyModeDrawsTheHeroOverEverythingOnTheDisplayLayer) {
    Stickman& hero = MakeHero();
    RecordingBow& bow = GiveRecordingBow(hero);
    SkeletonAnimation& body = *hero.anima->skeletonAnimationArcher;
    // Both orders are noted beforehand because the mode adds to them. The effects must not be
    // raised along with the body first: from 0 they go to 101, not to 151.
    const int order = body.sortingOrder;
    const int spawnOrder = hero.spawn->sortingOrder;
    hero.SetDummyMode();
    EXPECT_EQ(body.sortingLayerName, "UpOfUp");
    EXPECT_EQ(body.sortingOrder, order + 50);
    EXPECT_EQ(body.gameObject().layer(), 10);
    EXPECT_EQ(hero.spawn->sortingLayerName, "UpOfUp");
    EXPECT_EQ(hero.spawn->sortingOrder, spawnOrder + 101) << "effects move up by 101, not by 50 as well";
    EXPECT_EQ(bow.Count("FixString"), 1);
}

}  // namespace
}  // namespace velmora::testing
