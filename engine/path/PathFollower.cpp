#include "engine/path/PathFollower.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace velmora {
namespace {

// Depth of the strip under the feet that counts as ground, world units.
constexpr float kGroundProbeDepth = 0.1f;
// Vertical speed below which a grounded body counts as standing, not taking off or landing.
constexpr float kStandingSpeed = 0.5f;
// Feet this close below a waypoint's ground (in cells) stand on it.
constexpr float kClimbedTolerance = 0.25f;

}  // namespace

void PathFollower::SetDestination(Vector2 point) {
    destination_ = point;
    SearchPath();
}

void PathFollower::ClearDestination() { destination_.reset(); }

void PathFollower::Awake() {
    body_ = GetComponent<Rigidbody2D>();
    collider_ = GetComponent<Collider2D>();
    setter_ = GetComponent<DestinationSetter>();
}

std::optional<Vector2> PathFollower::TargetPoint() const {
    if (setter_ && setter_->target) return setter_->target->position().xy();
    if (target) return target->position().xy();
    return destination_;
}

Vector2 PathFollower::Feet() const {
    if (collider_ && collider_->isActiveAndEnabled()) {
        const Bounds b = collider_->bounds();
        return {b.center.x, b.min.y};
    }
    return transform().position().xy();
}

GridGraph* PathFollower::Graph() const {
    if (!graph_ || !graph_->isActiveAndEnabled()) graph_ = GridGraph::active();
    return graph_.get();
}

bool PathFollower::isGrounded() const {
    const GridGraph* graph = Graph();
    if (!graph) return false;
    const float width = (collider_ && collider_->isActiveAndEnabled()) ? collider_->bounds().size.x * 0.9f : graph->cellSize;
    const Vector2 feet = Feet();
    const Vector2 probeCenter{feet.x, feet.y - kGroundProbeDepth * 0.5f};
    const auto hits = Physics2D::OverlapBoxAll(probeCenter, {width, kGroundProbeDepth}, 0, static_cast<int>(graph->obstacleMask));
    const Rigidbody2D* own = body_.get();
    return std::any_of(hits.begin(), hits.end(), [&](const Collider2D* c) {
        return c != collider_.get() && (own == nullptr || c->attachedRigidbody() != own);
    });
}

bool PathFollower::IsStanding() const {
    return std::abs(body_->velocity().y) <= kStandingSpeed && isGrounded();
}

float PathFollower::remainingDistance() const {
    if (path_.empty()) return std::numeric_limits<float>::infinity();
    return Vector2::Distance(Feet(), path_.waypoints[waypoint_].position) + path_.LengthFrom(waypoint_);
}

void PathFollower::FixedUpdate() {
    if (!body_) body_ = GetComponent<Rigidbody2D>();
    if (!collider_) collider_ = GetComponent<Collider2D>();
    if (!setter_) setter_ = GetComponent<DestinationSetter>();
    if (!body_) return;

    GridGraph* graph = Graph();
    const std::optional<Vector2> goal = TargetPoint();
    if (!graph || !goal) {
        // Nowhere to go: a walk under way stops, a body left alone stays alone.
        if (driving_) Halt();
        Forget();
        return;
    }

    const Transform* targetNow = (setter_ && setter_->target) ? setter_->target.get() : target.get();
    if (targetNow != lastTarget_) {
        lastTarget_ = targetNow;
        repathCountdown_ = 0;
    }
    repathCountdown_ -= Time::fixedDeltaTime();
    // In mid-air the feet snap to whatever lies below, not to where the hop lands, so a
    // path is searched again only once the body is back on the ground.
    if (repathCountdown_ <= 0 && (path_.empty() || IsStanding())) {
        if (!graph->scanned()) graph->Scan();
        Repath(*graph, *goal);
        repathCountdown_ = repathRate;
    }
    Drive(*graph, *goal);
}

void PathFollower::Repath(GridGraph& graph, Vector2 goal) {
    path_ = graph.FindPath(Feet(), goal);
    waypoint_ = path_.size() > 1 ? 1 : 0;
    hoppedFor_ = std::numeric_limits<std::size_t>::max();
}

void PathFollower::Drive(GridGraph& graph, Vector2 goal) {
    if (path_.empty()) {
        // No way there (yet): stand and try again at the next search.
        reachedEnd_ = false;
        if (driving_) Halt();
        return;
    }
    // The end is where the target stands: its own x, on the ground the path ends on (the
    // path's last cell may be half a cell off to the side).
    const Vector2 feet = Feet();
    const Vector2 end{goal.x, path_.back().position.y};
    if (Vector2::Distance(feet, end) <= endReachedDistance) {
        reachedEnd_ = true;
        if (driving_) Halt();
        return;
    }
    reachedEnd_ = false;

    const float cell = graph.cellSize;
    // A waypoint is passed once the feet are beside it, unless it lies up a rise not yet
    // climbed or its hop has not been made: waypoints stand where the ground really is, so
    // even a lip of a few hundredths is hopped before it is walked onto.
    while (waypoint_ + 1 < path_.size()) {
        const Waypoint& next = path_.waypoints[waypoint_];
        if (std::abs(next.position.x - feet.x) > pickNextWaypointDistance) break;
        if (next.position.y > feet.y + kClimbedTolerance * cell) break;
        if (next.needsJump() && hoppedFor_ != waypoint_) break;
        ++waypoint_;
    }

    const Waypoint& next = path_.waypoints[waypoint_];
    const Vector2 takeoff = waypoint_ > 0 ? path_.waypoints[waypoint_ - 1].position : feet;
    const Vector2 velocity = body_->velocity();
    const float dt = Time::fixedDeltaTime();
    // On the last stretch aim at the target itself, so any end distance can be met.
    const float aimX = waypoint_ + 1 == path_.size() ? end.x : next.position.x;
    const float dx = aimX - feet.x;
    float vx = std::clamp(dx / dt, -speed, speed);
    float vy = velocity.y;

    float hop = 0;
    if (next.needsJump()) {
        if (hoppedFor_ != waypoint_ && IsStanding()) {
            hoppedFor_ = waypoint_;
            hop = HopImpulse(graph);
        }
        if (hop > 0) {
            vx = 0;  // straight up first, as the search plans the hop
            vy = 0;
        } else if (hoppedFor_ == waypoint_ && vy > 0 &&
                   feet.y < std::max(next.position.y, takeoff.y) + 0.25f * cell) {
            vx = 0;  // still rising past the lip: pushing into it would rub the hop away
        }
    }
    body_->SetVelocity({vx, vy});
    if (hop > 0) body_->AddForce({0, hop}, ForceMode2D::Impulse);
    driving_ = true;
}

float PathFollower::HopImpulse(const GridGraph& graph) const {
    if (jumpImpulse > 0) return jumpImpulse;
    // Enough to lift the feet a little over the highest rise the graph plans a jump for.
    const float g = std::abs(Physics2D::gravity().y) * body_->gravityScale();
    const float rise = (static_cast<float>(graph.movement.maxJumpRise) + 0.75f) * graph.cellSize;
    return body_->mass() * std::sqrt(2 * g * rise);
}

void PathFollower::Halt() {
    driving_ = false;
    if (!body_ || body_->bodyType() != RigidbodyType2D::Dynamic) return;
    body_->SetVelocity({0, body_->velocity().y});
}

void PathFollower::Forget() {
    path_ = {};
    waypoint_ = 0;
    hoppedFor_ = std::numeric_limits<std::size_t>::max();
    reachedEnd_ = false;
    lastTarget_ = nullptr;
    repathCountdown_ = 0;
}

void PathFollower::OnDisable() {
    if (driving_) Halt();
    Forget();
}

}  // namespace velmora
