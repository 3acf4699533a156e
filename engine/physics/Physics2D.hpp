#pragma once
// Queries and settings of the running 2D physics world (the engine's PhysicsSystem).
// Queries see colliders where the last physics step (or SyncTransforms) put them, plus any
// created since; they skip triggers and disabled colliders. Without a physics system they
// find nothing.
#include <limits>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/physics/Layers.hpp"

namespace velmora {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the body the collider moves with, if any
    Vector2 point{};
    Vector2 normal{};     // surface normal at the hit, unit length
    float distance = 0;   // from the origin, world units
    float fraction = 0;   // of the cast distance

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // Whether two layers' colliders touch, from the layer table unless changed here.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) { SetLayerCollision(layerA, layerB, !ignore); }
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // A ray that starts inside a collider reports it at distance 0, its normal facing back
    // along the ray, unless switched off here.
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);

    // The first collider on the layers of the mask along the ray.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity, int layerMask = AllLayers);
    // Colliders overlapping a box (centre, full size, turned by `angle` degrees); shapes
    // that only touch at the edge do not overlap.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask = AllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);

    // Pushes every moved transform into the world now, for queries that must see
    // movements made since the last step.
    static void SyncTransforms();
};

}  // namespace velmora
