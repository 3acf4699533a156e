/*
 * Turns a finger drag into an aim and a shot. The line is both the picture of the drag and its
 * only record: point 0 is the press, point 1 the finger, and the force is measured from their
 * distance. DragScreen's three events drive it, so without a line none of them has an effect.
 */
#include "game/shooting/PlayerController.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/characters/Stickman.hpp"
#include "game/shooting/DragScreen.hpp"

namespace velmora {

namespace {
void Tint(const Ref<Transform>& circle, Color color) {
    if (!circle) return;
    if (auto* look = circle->gameObject().GetComponent<Renderer>()) look->color = color;
}
void Place(const Ref<Transform>& circle, Vector3 at) {
    if (circle) circle->SetPosition(at);
}
}  // namespace

float PlayerController::DraggingForce() const {
    if (!line || line->positionCount() < 2) return 0;
    const float length = (line->GetPosition(0) - line->GetPosition(1)).xy().magnitude();
    // A drag half of kFullForceDrag long gives 0.5; anything longer than the full length stays at
    // 1.
    return Mathf::Clamp(length / kFullForceDrag, 0, 1);
}

void PlayerController::Start() {
    if (DragScreen* screen = dragger.get()) {
        screen->onDragStart.Subscribe(this, &PlayerController::OnDragStart);
        screen->onDragging.Subscribe(this, &PlayerController::OnDrag);
        screen->onDragEnd.Subscribe(this, &PlayerController::OnDragEnd);
    }
    Tint(startCircle, Color::Green());
    Tint(endCircle, Color::Green());
}

void PlayerController::OnDestroy() {
    if (DragScreen* screen = dragger.get()) {
        screen->onDragStart.Unsubscribe(this, &PlayerController::OnDragStart);
        screen->onDragging.Unsubscribe(this, &PlayerController::OnDrag);
        screen->onDragEnd.Unsubscribe(this, &PlayerController::OnDragEnd);
    }
}

Vector3 PlayerController::ToWorld(Vector3 screen) {
    const Camera* camera = Camera::main();
    const Vector3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    return {world.x, world.y, kLineDepth};
}

void PlayerController::OnDragStart(Vector3 vStart) {
    if (!line) return;
    line->gameObject().SetActive(true);
    // Dropping to one point forgets the previous drag, so the force reads 0 until the finger
    // moves.
    line->SetPositionCount(1);
    const Vector3 press = ToWorld(vStart);
    line->SetPosition(0, press);
    Place(startCircle, press);
    Place(endCircle, press);
}

void PlayerController::OnDrag(Vector3 vEnd) {
    if (!line) return;
    line->SetPositionCount(2);
    const Vector3 finger = ToWorld(vEnd);
    line->SetPosition(1, finger);
    const Vector3 press = line->GetPosition(0);
    Place(startCircle, press);
    Place(endCircle, finger);
    // The aim is opposite to the pull: a press at (0, 0) dragged to (-2, -1) aims along (2, 1).
    // Point 1 must already be set, as the force is read from the line.
    if (Stickman* hero = archer.get()) hero->Aim(press - finger, DraggingForce());
}

void PlayerController::OnDragEnd() {
    if (!line) return;
    // A tap without a drag leaves a single point and fires nothing.
    if (line->positionCount() > 1) {
        if (Stickman* hero = archer.get()) hero->Attack(DraggingForce());
    }
    line->gameObject().SetActive(false);
}

}  // namespace velmora
