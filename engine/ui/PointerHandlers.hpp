#pragma once
// What the UI event system tells the elements under the pointer, and the interfaces a
// component implements to hear it. A component on an element, or on one of its parents,
// implements the interfaces it cares about; an event goes to the first object, from the
// element hit upwards, that has an enabled component implementing its interface.
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class GameObject;

struct PointerEventData {
    int pointerId = 0;        // 0 for the mouse, finger ids otherwise
    Vector2 position;         // screen pixels of the logical canvas, origin bottom left, y up
    Vector2 delta;            // movement since the previous event of this pointer
    Vector2 pressPosition;    // where the current press went down
    bool dragging = false;    // the press has moved past the drag threshold
    Ref<GameObject> hit;      // the topmost raycast target under the pointer, if any
    Ref<GameObject> pressed;  // the object that took the press
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A release over the same object that took the press, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

// Every move while pressed, once the drag has begun, even outside the element.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

// Hover: sent to the element under the pointer and to each of its parents.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

}  // namespace velmora
