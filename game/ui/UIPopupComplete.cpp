/*
 * Shows a toast for a set time and lets a tap end it early when it carries an action. Both Popup
 * forms, and Show through them, end in Run, which fills the label, stores the action, restarts the
 * slide-in, waits, then clears the action and hides the toast.
 */
#include "game/ui/UIPopupComplete.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace velmora {

Sequence UIPopupComplete::Popup(std::string t) { return Run(std::move(t), {}, kShownSeconds); }

Sequence UIPopupComplete::Popup(std::string t, Action onTap) {
    return Run(std::move(t), std::move(onTap), kShownSecondsWithAction);
}

void UIPopupComplete::Show(std::string t, Action onTap) {
    gameObject().SetActive(true);
    StartSequence(onTap ? Popup(std::move(t), std::move(onTap)) : Popup(std::move(t)));
}

// Runs on the caller's component, which may outlive the toast.
Sequence UIPopupComplete::Run(std::string t, Action onTap, float seconds) {
    Ref<UIPopupComplete> self(this);
    gameObject().SetActive(true);
    if (label) label->SetText(std::move(t));
    SetAction(std::move(onTap));
    if (tween_pos) {
        tween_pos->SetEnabled(true);
        tween_pos->ResetToBeginning();
        tween_pos->PlayForward();
    }
    co_await Wait(seconds);
    // The toast can be destroyed during the wait while this sequence goes on, so no member is
    // touched before this check.
    if (!self) co_return;
    self->SetAction({});
    self->gameObject().SetActive(false);
}

// A plain toast lets taps through to what lies under it.
void UIPopupComplete::SetAction(Action onTap) {
    onTap_ = std::move(onTap);
    if (!tapTarget) return;
    if (Image* face = tapTarget->GetComponent<Image>()) face->raycastTarget = leadsSomewhere();
}

void UIPopupComplete::OnTap() {
    if (!leadsSomewhere() || !gameObject().activeSelf()) return;
    // Copied because SetAction empties onTap_. The action runs last, so a toast it opens is not
    // hidden by this tap.
    const Action action = onTap_;
    SetAction({});
    gameObject().SetActive(false);
    action();
}

}  // namespace velmora
