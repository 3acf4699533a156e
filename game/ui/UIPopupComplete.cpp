#include "game/ui/UIPopupComplete.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/Text.hpp"

namespace velmora {

// Runs on the caller's component, which may outlive the toast.
Sequence UIPopupComplete::Popup(std::string t) {
    Ref<UIPopupComplete> self(this);
    gameObject().SetActive(true);
    if (label) label->SetText(std::move(t));
    if (tween_pos) {
        tween_pos->SetEnabled(true);
        tween_pos->ResetToBeginning();
        tween_pos->PlayForward();
    }
    co_await Wait(1.5f);
    if (self) self->gameObject().SetActive(false);
}

}  // namespace velmora
