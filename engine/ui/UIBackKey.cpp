#include "engine/ui/UIBackKey.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/ui/UIFocus.hpp"

namespace velmora {

namespace {

// The window raises the back key once per press; it reaches the holder on top only.
void ListenToTheBackKey() {
    static const bool listening = [] {
        Input::OnBack().Subscribe([] {
            // Esc over a level with the button focus up takes the focus away first.
            if (UIFocusSystem* focus = UIFocusSystem::Current(); focus && focus->TakeBack()) return;
            UIBackKey::Press();
        });
        return true;
    }();
    (void)listening;
}

}  // namespace

std::vector<Ref<UIBackKey>>& UIBackKey::Showing() {
    static std::vector<Ref<UIBackKey>> showing;
    return showing;
}

UIBackKey* UIBackKey::Top() {
    std::vector<Ref<UIBackKey>>& showing = Showing();
    std::erase_if(showing, [](const Ref<UIBackKey>& holder) { return !holder; });
    return showing.empty() ? nullptr : showing.back().get();
}

bool UIBackKey::Press() {
    UIBackKey* top = Top();
    if (!top) return false;
    top->onBack.Raise();
    return true;
}

void UIBackKey::OnEnable() {
    ListenToTheBackKey();
    Showing().push_back(this);
}

void UIBackKey::OnDisable() {
    // Removes the holder from wherever it stands, since a screen may close while a card above it
    // stays.
    std::erase_if(Showing(), [this](const Ref<UIBackKey>& holder) { return !holder || holder.get() == this; });
}

}  // namespace velmora
