#pragma once
// The campaign map as the menu scene holds it, hidden, with every reference set: the three
// mode backgrounds on a panel that rises into place, the mode's name, the balances, five pages
// of eight level buttons on a strip the finger swipes, the page dots and a back button.
namespace velmora {

class GameObject;
class UICampain;

inline constexpr int kLevelsPerPage = 8;
inline constexpr int kMapPages = 5;

// `startScreen` is where its back button leads.
UICampain& BuildCampaignMap(GameObject& canvasRoot, GameObject& startScreen);

}  // namespace velmora
