#pragma once
// The treasure chest of the get-gold mode: it waits shut, opens once when the hero walks into
// it (lid, coins, sound), and burns at every touch of lava: flames for 0.7 s, then the burnt
// look for good. A chest lava has reached no longer opens (an open one stays open). Each
// lava contact is reported through OnCollisionToLava. The lid opens away from the hero, so it
// never lies across him.
#include "engine/core/Core.hpp"

namespace velmora {

class ParticleSystem;
class SkeletonAnimation;

class Gold : public Component {
public:
    bool isOpened = false;
    bool isBurnt = false;  // lava has reached it: it stays shut for good
    Ref<ParticleSystem> particleGold;   // the coins (set in the template)
    Ref<GameObject> burntAnimation;     // the burnt chest, inactive until lava has reached it
    Ref<GameObject> fireAnimation;      // the flames, inactive but while it burns
    Event<> OnCollisionToLava;

    void Start() override;
    void OnCollisionEnter(const Collision& hit) override;

private:
    Sequence CollisionToPeople(float heroX);
    void HingeAwayFrom(float heroX);
    Sequence GoldToLava();

    Ref<SkeletonAnimation> skeletonAnimation_;
};

}  // namespace velmora
