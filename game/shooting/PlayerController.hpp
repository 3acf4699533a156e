#pragma once
// Aims the hero from the drag: the line from the press to the finger, a circle at each
// end, Aim on every move and Attack on release, opposite to the finger's movement.
#include "engine/core/Core.hpp"

namespace velmora {

class DragScreen;
class LineRenderer;
class Stickman;

class PlayerController : public Component {
public:
    // A drag this long in world units, or longer, is a full-force shot.
    static constexpr float kFullForceDrag = 12.5f;
    // The drag line is drawn in front of the level.
    static constexpr float kLineDepth = 10;

    Ref<DragScreen> dragger;
    Ref<LineRenderer> line;
    Ref<Transform> startCircle, endCircle;
    Ref<Stickman> archer;

    float DraggingForce() const;

    void Start() override;
    void OnDestroy() override;
    void OnDragStart(Vector3 vStart);
    void OnDrag(Vector3 vEnd);
    void OnDragEnd();

private:
    static Vector3 ToWorld(Vector3 screen);
};

}  // namespace velmora
