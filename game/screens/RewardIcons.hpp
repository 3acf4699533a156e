#pragma once
// The pictures of the reward screens, as vector art in the unit square: one per daily-mission
// picture slot, one per achievement ladder, and the four mission-reward outfits' portraits.
#include <vector>

#include "engine/ui/UIShape.hpp"

namespace velmora::reward_icons {

using Sprite = std::vector<UIShape>;

// Indexed as the missions panel's picture list: 0 arrows, 1 monster, 2 clock, 3 flag on a hill,
// 4 checklist, 5 three modes, 6 trophy.
std::vector<Sprite> MissionPictures();
// The ten ladders in panel order.
std::vector<Sprite> AchievementPictures();
// Outfits 16 to 19 in order.
std::vector<Sprite> RewardOutfitPortraits();
// The video-bonus badge: a green play button marked for a double reward.
Sprite VideoBadge();

}  // namespace velmora::reward_icons
