#pragma once
// The screen-covering touch area: turns pointer down, drag and up into three events.
#include "engine/core/Core.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace velmora {

class DragScreen : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Vector3 startDrag;
    Vector3 endDrag;
    bool dragging = false;
    bool isDrag = true;
    Event<Vector3> onDragStart;
    Event<Vector3> onDragging;
    Event<> onDragEnd;

    void SetCanDragSreen(bool isCanDrag) { isDrag = isCanDrag; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
};

}  // namespace velmora
