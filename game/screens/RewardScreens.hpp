#pragma once
// The two reward screens of the menu, built with every reference set: the daily missions and the
// achievements. Each is a hidden full-screen layer; `startScreen` is what its back button shows
// again, and the toast is where the achievements panel announces a reached video target and the
// missions panel says what "Get outfit" did or still needs.
namespace velmora {

class GameObject;
class UIAchivement;
class UIMissionGame;
class UIPopupComplete;

UIMissionGame& BuildMissionScreen(GameObject& canvasRoot, GameObject* startScreen, UIPopupComplete* toast);
UIAchivement& BuildAchievementScreen(GameObject& canvasRoot, GameObject* startScreen, UIPopupComplete* toast);

}  // namespace velmora
