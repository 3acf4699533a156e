#pragma once
// A button that grows by a tenth while the mouse is over it or a finger presses it, and goes
// back to its resting size when the pointer leaves or the finger lifts.
#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace velmora {

class ButtonScaleEnterExit : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    Vector3 localScale{1, 1, 1};  // the resting scale

    void Start() override;

    void PointerEnter();
    void PointerExit();

    void OnPointerEnter(const PointerEventData&) override { PointerEnter(); }
    void OnPointerExit(const PointerEventData&) override { PointerExit(); }
};

}  // namespace velmora
