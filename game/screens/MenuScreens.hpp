#pragma once
// The screens of the menu scene as the scene editor would hold them, each built hidden with
// every reference set: the start screen, the settings panel, the "Quit?" card and the splash
// that covers the menu while it opens. The campaign map has its own builder (CampaignMap).
namespace velmora {

class FadeScreen;
class GameObject;
class UIQuitGame;
class UISetting;
class UIStartGame;

// Layers of the menu, bottom to top.
namespace menu_layers {
inline constexpr int kScreen = 10;
inline constexpr int kPanel = 20;  // the settings panel, over the start screen
inline constexpr int kCard = 30;   // the "Quit?" card
inline constexpr int kSplash = 40;
}  // namespace menu_layers

// The start screen with its title, the three mode buttons, the balances and the buttons to the
// other screens; `shop`, `daily`, `campain`, `achivement` and `setting` are left for the scene to
// set. Its back key opens `quit`.
UIStartGame& BuildStartScreen(GameObject& canvasRoot);
UISetting& BuildSettingsPanel(GameObject& canvasRoot);
UIQuitGame& BuildQuitCard(GameObject& canvasRoot);
// The splash with the game's name and the loading bar, shown; it gives way to `startScreen`.
FadeScreen& BuildSplash(GameObject& canvasRoot, GameObject& startScreen);

}  // namespace velmora
