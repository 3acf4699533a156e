#pragma once
// A pressable element: raises onClick when a press is released over it. Its look follows
// the pointer through a tint over its target graphic (hover, pressed), and a button that
// is not `interactable` shows the disabled tint and ignores clicks. The target graphic
// (the first one on the object unless set) is also what the pointer has to hit.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace velmora {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    Event<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalTint = Color::White();
    Color highlightedTint{0.94f, 0.94f, 0.94f, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.6f};

    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }

    // Clicks the button as a release over it would (for keys and tests).
    void Click();

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    // The tint follows `interactable` even when nobody touches the button.
    void LateUpdate() override { ApplyTint(); }

private:
    Graphic* graphic();
    void ApplyTint();

    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace velmora
