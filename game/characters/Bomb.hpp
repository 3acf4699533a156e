#pragma once
// A crate of explosives: the hero or a monster touching it sets it off. The blast is only a
// sight; what it kills, it kills through the crate's tag "Bomb", which the hero and the
// monsters die of on contact. It goes off once: one explosion, the crate gone 0.6 s later,
// and the explosion effect removed once it has played.
#include "engine/core/Core.hpp"

namespace velmora {

class Rigidbody2D;

class Bomb : public Component {
public:
    const Prefab* explore = nullptr;  // the explosion effect: an object with a particle system
    Ref<GameObject> blastAnimation;   // the blast over the crate, inactive until it goes off

    // Makes the crate's body dynamic, so that one placed as a static body starts to fall.
    void SetDynamicBody();
    bool exploded() const { return exploded_; }

    void Start() override;
    void OnCollisionEnter(const Collision& hit) override;

private:
    void Explode();
    Sequence BombBoom();

    Ref<Rigidbody2D> rigidbody_;
    bool exploded_ = false;
};

}  // namespace velmora
