#pragma once
// A sliding pin: struck by an arrow it slides from `start` to `target` (and back, for a
// back-and-forth pin), lets go of what it held at once, and rescans the path graph after.
#include <vector>

#include "engine/core/Core.hpp"

namespace velmora {

class TweenPosition;
class BoxCollider2D;
class Collider2D;
class GridGraph;

class Nail : public Component {
public:
    enum class State : int32_t { StartToTarget = 0, TargetToStart = 1 };

    static constexpr float kSlideWait = 1.2f;  // seconds from the hit to the end of a slide

    Ref<TweenPosition> tween;
    Vector3 start;
    Vector3 target;
    bool isMoveBack = false;
    bool isNotSetAstar = false;
    bool isMoved = false;
    bool isMoving = false;
    State state = State::StartToTarget;
    Ref<GridGraph> pathGraph;  // handed over by the level that builds the pin
    Ref<BoxCollider2D> boxCollider;
    // The drawn pin as arrows strike it (set in the template): it goes with the bar at a hit.
    std::vector<Ref<Collider2D>> outline;
    Event<> OnReadyFindPath;

    void Awake() override;
    // Run by the arrow that struck the pin.
    Sequence MoveWhenCollider();
    bool GetFlagMove() const { return isMoved; }
};

}  // namespace velmora
