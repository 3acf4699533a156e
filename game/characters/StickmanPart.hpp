#pragma once
// One limb of the hero: kinematic and without collision, moved by the skeleton alone.
#include "engine/core/Core.hpp"

namespace velmora {

class Stickman;
class Rigidbody2D;
class Collider2D;

class StickmanPart : public Component {
public:
    Ref<Stickman> s;

    Rigidbody2D* Rig2D() const;
    Collider2D* Col2D() const;
    Stickman* MainStick() const { return s.get(); }
};

}  // namespace velmora
