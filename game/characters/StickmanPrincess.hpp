#pragma once
// The captive of the save-people mode: she stands still, plays the pose the level controller
// picks, and burns if lava touches her, which she reports once through OnPrincessDie.
#include <cstdint>
#include <string>

#include "engine/core/Core.hpp"

namespace velmora {

class BoxCollider2D;
class Rigidbody2D;
class SkeletonAnimation;

enum class State_Anim_Princess : int32_t { NONE = 0, DIE = 1, IDLE = 2, WIN = 3, LOSE = 4 };

class StickmanPrincess : public Component {
public:
    bool isAlive = true;
    Ref<SkeletonAnimation> fireAnimation;  // the flames, inactive until she burns (set in the template)
    std::string burntSkin = "bo 0";        // the skin she shows once burnt
    Event<> OnPrincessDie;

    void Awake() override;
    void OnCollisionEnter(const Collision& hit) override;

    // Plays on track 0: DIE "die" once; IDLE "idle", WIN "win", LOSE "loser" looping.
    void SetAnimation(State_Anim_Princess state);

private:
    void TakeParts();
    // The burnt skin at once, and the flames for 0.7 s.
    Sequence StickmanPrincessToLava();

    Ref<SkeletonAnimation> skeletonAnimation_;
    Ref<BoxCollider2D> boxCollider_;
    Ref<Rigidbody2D> rigidbody_;
};

}  // namespace velmora
