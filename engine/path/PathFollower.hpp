#pragma once
// Walks the Rigidbody2D of its object along a path of the active grid graph to a target:
// while enabled and given a target (by a DestinationSetter on the same object, or set
// here), it repaths at an interval, sets the body's horizontal velocity toward the next
// waypoint, hops where the path rises or crosses a gap, and leaves the vertical motion to
// gravity. It stops, horizontal velocity 0, within its end distance of the target and when
// disabled. Disabled or without a target it moves nothing.
#include <limits>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "engine/path/Path.hpp"

namespace velmora {

class DestinationSetter;
class GridGraph;
class Rigidbody2D;
class Collider2D;

class PathFollower : public Component {
public:
    float speed = 12;                     // world units per second along the ground
    float endReachedDistance = 1.5f;      // stops this close to where the target stands
    float repathRate = 0.5f;              // seconds between path searches
    float jumpImpulse = 0;                // upward impulse of a hop; 0: enough for the graph's highest
                                          // jump under the body's gravity (none when its gravity is off)
    float pickNextWaypointDistance = 0.5f;  // horizontal distance at which a waypoint counts as passed
    bool drawDebug = false;               // a PathDebugRenderer on the object draws the path while set
    Ref<Transform> target;                // used when no DestinationSetter gives one

    // A fixed point to walk to instead of a transform; cleared by ClearDestination().
    void SetDestination(Vector2 point);
    void ClearDestination();
    // Searches again at the next physics step instead of waiting for the interval.
    void SearchPath() { repathCountdown_ = 0; }

    bool reachedEndOfPath() const { return reachedEnd_; }
    bool hasPath() const { return !path_.empty(); }
    // Along the path from the body to its end; infinity without a path.
    float remainingDistance() const;
    const Path& path() const { return path_; }
    // Index of the waypoint being walked to.
    std::size_t currentWaypoint() const { return waypoint_; }
    bool isGrounded() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    GridGraph* Graph() const;
    bool IsStanding() const;
    std::optional<Vector2> TargetPoint() const;
    Vector2 Feet() const;
    void Repath(GridGraph& graph, Vector2 goal);
    void Drive(GridGraph& graph, Vector2 goal);
    float HopImpulse(const GridGraph& graph) const;
    void Halt();
    void Forget();

    mutable Ref<GridGraph> graph_;
    Ref<Rigidbody2D> body_;
    Ref<Collider2D> collider_;
    Ref<DestinationSetter> setter_;
    std::optional<Vector2> destination_;
    Path path_;
    std::size_t waypoint_ = 0;
    std::size_t hoppedFor_ = std::numeric_limits<std::size_t>::max();
    float repathCountdown_ = 0;
    const Transform* lastTarget_ = nullptr;
    bool driving_ = false;
    bool reachedEnd_ = false;
};

}  // namespace velmora
