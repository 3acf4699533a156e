#pragma once
// Animates the hero: body animations on the skeleton, the arm pose per weapon type, the
// upper-body bend towards the aim with its return to rest, the aim bones, and the short
// death effects.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class SkeletonAnimation;
class Skeleton;
class Bone;
class Tweener;
class StateAnimator;

class StickmanAnim : public Component {
public:
    enum class Anim : int32_t {
        NONE = 0, IDLE = 1, RUN = 2, WIN = 3, DIE = 4, FIRE = 5, JUMP = 6, LOSE = 7, GET_GOLD = 8, RUN_UP = 9, SLIDE = 10
    };

    Ref<StateAnimator> ArcherAnim;
    Ref<StateAnimator> LegAnim;
    Ref<Transform> Spine;
    Ref<Transform> Chest;
    Ref<SkeletonAnimation> skeletonAnimationArcher;
    Ref<SkeletonAnimation> skeletonAnimationRotate;
    Ref<SkeletonAnimation> skeletonAnimationFire;
    std::vector<Ref<GameObject>> particleStickman;
    float aimingAngle = 0;
    SequenceHandle toIdleCoro;
    std::vector<Ref<Tweener>> rotAnims;
    bool isDie = false;
    Vector2 aim_target;
    Vector2 aim2_target;
    Bone* bone = nullptr;
    Bone* aim = nullptr;
    Bone* target123 = nullptr;
    Bone* dk_cung2 = nullptr;
    Bone* aim2 = nullptr;
    Anim state_anim = Anim::NONE;

    // The arm states of each weapon type, as the animators hold them.
    static const char* IdleStateOf(WEAPON_TYPE type);
    static const char* AimStateOf(WEAPON_TYPE type);

    void Start() override;

    float Side() const { return transform().localScale().x; }
    Vector3 shoot() const;

    void PlayIdleAnimation();
    void PlayIdle();
    void PlayGoAnimation();
    void PlayRunUpAnimation();
    void PlaySlideAnimation();
    void PlayJumpAnimation();
    void PlayWinAnimation();
    void PlayLoseAnimation();
    void PlayGetGoldAnimation();
    void PlayDieAnimation();

    void AimAtDirection(Vector3 direction, float force);
    void PlayAim(float euler, float aimStrength);
    void PlayDrawAnimation(float value);
    void HandleUpdateLocal(Skeleton& skeleton);
    void PlayBackIdleAnimation(std::function<void()> callback);
    void HitAnim();
    void SetToNormalStickman();
    Sequence PlayRotateStarAnimation();
    Sequence PlayFireDieAnimation();
    void StopAllAnimators();

private:
    Sequence BackToIdlePos(std::function<void()> callback);
    Sequence HitLock();
    // Starts a body animation on track 0 unless one of the skip states is current.
    void PlayBody(Anim state, const char* animation, bool loop, std::initializer_list<Anim> skipWhen);
    void FindBones();
    // The type of the weapon held by the hero on this object, if it holds one.
    std::optional<WEAPON_TYPE> HeldWeaponType() const;
    void BendUpperBody(float degrees);
    void TurnUpperBody(float degrees);
    void SetRotationTweensEnabled(bool enabled);
    void RestartRotationTweens();

    bool aimHookAdded_ = false;
};

}  // namespace velmora
