#pragma once
// A monster of the hunting mode: it patrols its platform, tilted or level, at its speed along
// it, turning back at walls and at pins across its way (never at the floor it stands on),
// runs when it sees the hero, and dies in lava (burnt, fixed in place) or in a bomb's blast
// (burnt, left lying where the blast threw it). It decides nothing about the level: it raises
// events the kill-enemy controller listens to.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Core.hpp"

namespace velmora {

class BoxCollider2D;
class Rigidbody2D;
class SkeletonAnimation;

enum class State_Anim_Enemy : int32_t { NONE = 0, DIE = 1, HIT = 2, WALk = 3, IDLE = 4, RUN = 5 };

class Enemy : public Component {
public:
    // The size of its scale; the sign of the x scale is its facing (positive: left).
    static constexpr float kScale = 5;

    Ref<SkeletonAnimation> fireAnimation;  // the flames, inactive until it burns (set in the template)
    std::string burntSkin = "bo 0";        // the skin it shows once burnt
    Vector2 direct{-1, 0};                 // the walking direction
    int layerMask = 0;                     // Map, Wall: the wall probe
    int layerMask1 = 0;                    // Map, Wall, Stickman: the sight ray
    bool isStopAtOnce = false;             // no more walking or looking
    bool isAlive = true;
    bool isMeetStickman = false;
    float speed = 10;  // world units per second
    State_Anim_Enemy state = State_Anim_Enemy::WALk;

    Event<> OnCollisionEnemyToLava;
    Event<> OnCollisionEnemyToPeople;
    Event<> OnCollisionEnemyToBomb;
    Event<> OnEnemyDie;  // raised before the event that says how it died

    // Plays on track 0: DIE "die" and HIT "hit" once; WALk "walk2", IDLE "idle", RUN "run"
    // looping. It leaves `state` as the patrol set it.
    void SetAnimationEnemy(State_Anim_Enemy animation);
    bool GetAlive() const { return isAlive; }
    bool GetMeetStickman() const { return isMeetStickman; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& hit) override;

private:
    bool FacingLeft() const { return transform().localScale().x > 0; }
    void PatrolCheck();
    // The up-facing normal of the floor under its feet; none in the air or on a slope
    // steeper than 45 degrees.
    std::optional<Vector2> GroundNormal() const;
    void TurnBack();
    // Walking and running share the patrol's switch: the animation and speed change once.
    void SetPace(State_Anim_Enemy pace, const char* animation, float paceSpeed);
    void Die(Event<>& how, bool fixInPlace);
    Sequence EnemyToLava();

    Ref<SkeletonAnimation> skeletonAnimation_;
    Ref<BoxCollider2D> boxCollider_;
    Ref<Rigidbody2D> rigidbody_;
};

}  // namespace velmora
