/*
 * Answers the leave card: both buttons click and hide it, and leaving then goes to the map through
 * LevelFlow.
 */
#include "game/ui/UILeaveLevel.hpp"

#include "engine/core/GameObject.hpp"
#include "game/level/LevelFunnel.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

void UILeaveLevel::OnClickLeave() {
    ui_sounds::Click();
    gameObject().SetActive(false);
    LevelFlow::LeaveToMap();
}

void UILeaveLevel::OnClickStay() {
    ui_sounds::Click();
    gameObject().SetActive(false);
}

}  // namespace velmora
