#pragma once
// The menu's vector art: the icons of its buttons and the skies behind its screens, in the
// unit square of the image that draws them (see UIShape).
#include <vector>

#include "engine/ui/UIShape.hpp"

namespace velmora::menu_art {

std::vector<UIShape> Gear(Color color);
std::vector<UIShape> Calendar();
std::vector<UIShape> Trophy();
std::vector<UIShape> Shirt();
std::vector<UIShape> NoAds();
std::vector<UIShape> Pencil();  // the level editor
std::vector<UIShape> LevelStack();  // the player's own levels
std::vector<UIShape> Speaker(Color color, bool on);
std::vector<UIShape> Note(Color color, bool on);
std::vector<UIShape> GuideDots(Color color, bool on);
std::vector<UIShape> Waves(Color color, bool on);
// A small letter A beside a large one: the text size.
std::vector<UIShape> Letters(Color color, bool on);
std::vector<UIShape> Gauge(Color color, bool on);
// A target with an arrow in it, the settings' "ads for you & stats": crossed out when off.
std::vector<UIShape> Target(Color color, bool on);
std::vector<UIShape> Crown();
std::vector<UIShape> Chest();
std::vector<UIShape> Skull();
std::vector<UIShape> Home(Color color);
std::vector<UIShape> Hourglass();
std::vector<UIShape> Cloud(Color color);

// A sky from `top` to the image's bottom colour, with a sun, far hills in `far` and near hills
// in `near`, for a full-screen image.
std::vector<UIShape> Landscape(Color sun, Color far, Color near);
// Castle towers on the horizon (the princess's), a pile of gold (the treasure), dark pines (the
// hunt): what tells the three campaign maps apart at a glance.
std::vector<UIShape> Castle(Color color);
std::vector<UIShape> GoldPile();
std::vector<UIShape> Pines(Color color);

}  // namespace velmora::menu_art
