#include "game/shooting/DragScreen.hpp"

#include "engine/core/Time.hpp"
#include "game/core/SoundAndMusic.hpp"

namespace velmora {

void DragScreen::OnPointerDown(const PointerEventData& data) {
    // A press while the game stands still (under a card or an ad) aims nothing.
    if (!isDrag || dragging || Time::isPaused()) return;
    dragging = true;
    startDrag = {data.position.x, data.position.y, 0};
    onDragStart.Raise(startDrag);
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayFire();
}

void DragScreen::OnDrag(const PointerEventData& data) {
    if (!isDrag) return;
    endDrag = {data.position.x, data.position.y, 0};
    onDragging.Raise(endDrag);
}

void DragScreen::OnPointerUp(const PointerEventData&) {
    if (!isDrag) return;
    dragging = false;
    onDragEnd.Raise();
}

}  // namespace velmora
