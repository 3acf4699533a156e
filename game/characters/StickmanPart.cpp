/*
 * Looks up the limb's rigidbody and collider afresh on each call; callers must allow for null.
 */
#include "game/characters/StickmanPart.hpp"

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace velmora {

Rigidbody2D* StickmanPart::Rig2D() const { return GetComponent<Rigidbody2D>(); }

Collider2D* StickmanPart::Col2D() const { return GetComponent<Collider2D>(); }

}  // namespace velmora
