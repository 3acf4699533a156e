#pragma once
// What a component learns when one of its object's colliders starts touching another:
// handed to OnCollisionEnter after the physics step. The pointers are valid during the call.
#include "engine/math/Vector.hpp"

namespace velmora {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision {
    Collider2D* collider = nullptr;       // the other collider
    GameObject* gameObject = nullptr;     // the other collider's object
    Rigidbody2D* rigidbody = nullptr;     // the body the other collider moves with; null when it has none
    Vector2 normal{};                     // unit contact normal, pointing from the other collider towards this one
    Vector2 point{};                      // world contact point (the middle of the contact points)
    Collider2D* otherCollider = nullptr;  // this side's collider
};

}  // namespace velmora
