/*
 * Static front to the physics world of the running engine. The world is looked up afresh on each
 * call, so no pointer to it is held here between calls. Queries turn away non-finite positions and
 * sizes, then pass the rest to the world and shape its answer for the caller. Without a world,
 * setters log a warning and drop the value, while getters fall back to defaults.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace velmora {

namespace {

// Far enough for any level, near enough for float arithmetic in the broad phase.
constexpr float kLongestRay = 1e6f;
// Only answers gravity() while there is no world; SetGravity does not change it.
const Vector2 kDefaultGravity{0, -9.81f};

// Null when no engine is running or the engine has no physics system, so callers must test the
// result.
detail::PhysicsWorld* World() {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system ? &system->world() : nullptr;
}

// For setters only: a lost setting is worth a warning, whereas queries without a world quietly
// find nothing. The argument is the setter's name as it appears in the log.
detail::PhysicsWorld* WorldForSetting(const char* what) {
    detail::PhysicsWorld* world = World();
    if (!world) Log::Warning("Physics2D.", what, ": no physics system is running; ignored");
    return world;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Vector2 Physics2D::gravity() {
    detail::PhysicsWorld* world = World();
    return world ? world->gravity() : kDefaultGravity;
}

void Physics2D::SetGravity(Vector2 gravity) {
    if (auto* world = WorldForSetting("SetGravity")) world->SetGravity(gravity);
}

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (auto* world = WorldForSetting("SetLayerCollision")) world->SetLayerCollision(layerA, layerB, collide);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    detail::PhysicsWorld* world = World();
    // Without a world the answer comes from the layer table. Collides is false for a layer outside
    // 0 to 31, so after the negation such a layer is reported as ignored.
    const CollisionMatrix matrix = world ? world->matrix() : CollisionMatrix::FromTable();
    return !matrix.Collides(layerA, layerB);
}

bool Physics2D::queriesStartInColliders() {
    detail::PhysicsWorld* world = World();
    return world ? world->queriesStartInColliders() : true;
}

void Physics2D::SetQueriesStartInColliders(bool value) {
    if (auto* world = WorldForSetting("SetQueriesStartInColliders")) world->SetQueriesStartInColliders(value);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    detail::PhysicsWorld* world = World();
    const Vector2 unit = direction.normalized();
    // NaN needs its own test because NaN <= 0 is false and would slip past the last check. A
    // direction that normalizes to zero gives no ray to cast.
    if (!world || unit == Vector2{} || !Finite(origin) || std::isnan(distance) || distance <= 0) return {};
    // Must come before the end point is computed: the default distance is infinite, and infinity
    // times a zero component of the direction would be NaN.
    distance = std::min(distance, kLongestRay);
    const auto result = world->Raycast(origin, origin + unit * distance, layerMask);
    if (!result.collider) return {};
    RaycastHit2D hit;
    hit.collider = result.collider;
    hit.rigidbody = result.collider->attachedRigidbody();
    hit.point = result.point;
    hit.normal = result.normal;
    hit.fraction = result.fraction;
    // The fraction refers to the clamped distance, so that is the one to multiply by: with the
    // default distance, a hit at fraction 0.00001 lies 10 units away.
    hit.distance = result.fraction * distance;
    return hit;
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    detail::PhysicsWorld* world = World();
    if (!world || !Finite(center) || !Finite(size)) return nullptr;
    // Overlap takes half extents, so a size of (4, 2) is passed as (2, 1). Only the front of the
    // result is used here; OverlapBoxAll passes false as the last argument and returns the whole
    // list.
    const auto found = world->Overlap(detail::PhysicsWorld::QueryShape::Box, center, size * 0.5f, angle, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
    detail::PhysicsWorld* world = World();
    if (!world || !Finite(center) || !Finite(size)) return {};
    return world->Overlap(detail::PhysicsWorld::QueryShape::Box, center, size * 0.5f, angle, layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    detail::PhysicsWorld* world = World();
    if (!world || !Finite(center) || !std::isfinite(radius)) return nullptr;
    // A circle passes its radius as both half extents, and an angle of 0 because turning it
    // changes nothing.
    const auto found = world->Overlap(detail::PhysicsWorld::QueryShape::Circle, center, {radius, radius}, 0, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    detail::PhysicsWorld* world = World();
    if (!world || !Finite(center) || !std::isfinite(radius)) return {};
    return world->Overlap(detail::PhysicsWorld::QueryShape::Circle, center, {radius, radius}, 0, layerMask, false);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    detail::PhysicsWorld* world = World();
    if (!world || !Finite(point)) return nullptr;
    return world->OverlapPoint(point, layerMask);
}

void Physics2D::SyncTransforms() {
    if (detail::PhysicsWorld* world = World()) world->SyncTransforms(std::nullopt);
}

}  // namespace velmora
