#pragma once
// Conversions between the engine's value types and Box2D's, inside the physics module only.
#include <box2d/box2d.h>

#include "engine/math/Vector.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace velmora::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace velmora::detail
