#include "game/mechanics/Nail.hpp"

#include <utility>

#include "engine/path/GridGraph.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/tween/TweenPosition.hpp"

namespace velmora {

void Nail::Awake() {
    boxCollider = GetComponent<BoxCollider2D>();
    if (!tween) tween = GetComponent<TweenPosition>();
    state = State::StartToTarget;
}

Sequence Nail::MoveWhenCollider() {
    if (isMoving) co_return;
    // Arrows, liquids and bodies pass through at once, while the pin is still sliding away.
    if (boxCollider) boxCollider->SetEnabled(false);
    for (const Ref<Collider2D>& shape : outline) {
        if (shape) shape->SetEnabled(false);
    }

    Vector3 from = start, to = target;
    if (isMoveBack) {
        if (state == State::TargetToStart) std::swap(from, to);
        state = state == State::StartToTarget ? State::TargetToStart : State::StartToTarget;
    }
    if (isMoved || isMoving) co_return;

    isMoving = true;
    if (!isMoveBack) isMoved = true;
    if (TweenPosition* slide = tween.get()) {
        slide->from = from;
        slide->to = to;
        slide->SetEnabled(true);
        slide->PlayForward();
        slide->ResetToBeginning();
    }
    OnReadyFindPath.Raise();

    const Ref<Nail> self = this;
    co_await Wait(kSlideWait);
    if (!self) co_return;

    if (tween) tween->SetEnabled(false);
    isMoving = false;
    // The cells the pin covered become walkable.
    if (isNotSetAstar) co_return;
    if (GridGraph* graph = pathGraph.get()) {
        graph->Scan();
    } else {
        GridGraph::ScanAll();  // a pin no level handed a graph to
    }
}

}  // namespace velmora
