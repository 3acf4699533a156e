/*
 * Keeps two flags, pressed and hovered, and turns them into a tint on the target graphic. Pointer
 * events change a flag and reapply the tint at once, while a click goes through Click(), which
 * raises onClick only if the button is interactable, enabled and active.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"

namespace velmora {

Graphic* Button::graphic() {
    if (Graphic* chosen = targetGraphic.get()) return chosen;
    return GetComponent<Graphic>();
}

void Button::Click() {
    if (interactable && isActiveAndEnabled()) onClick.Raise();
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Button::OnDisable() {
    // Cleared so that a press or hover from before does not tint the button when it is enabled
    // again.
    pressed_ = false;
    hovered_ = false;
    if (Graphic* g = graphic()) g->SetTint(Color::White());
}

void Button::ApplyTint() {
    Graphic* g = graphic();
    if (g == nullptr) return;
    // The disabled look wins over both flags. A press dragged off the button shows the normal
    // tint, and the pressed one again if the pointer returns while still held.
    if (!interactable) {
        g->SetTint(disabledTint);
    } else if (pressed_ && hovered_) {
        g->SetTint(pressedTint);
    } else if (hovered_) {
        g->SetTint(highlightedTint);
    } else {
        g->SetTint(normalTint);
    }
}

}  // namespace velmora
