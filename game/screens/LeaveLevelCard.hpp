#pragma once
// The "Leave the level?" card of a gameplay scene, built hidden: the level stands paused under it
// while it shows. Home and Esc during the level open it.
namespace velmora {

class GameObject;
class UILeaveLevel;

UILeaveLevel& BuildLeaveLevelCard(GameObject& canvasRoot);

}  // namespace velmora
