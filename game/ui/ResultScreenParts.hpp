#pragma once
// Small steps the win and the lose screens share: showing numbers and bonuses, the pop-in of
// their panels and buttons, and counting a watched rewarded video towards its achievement.
#include "engine/core/Ref.hpp"

namespace velmora {

class Component;
class Text;
class TweenScale;
class UIPopupComplete;

namespace result_screen {

void ShowNumber(const Ref<Text>& label, int value);
// "+" and the amount when earned; "+0", dimmed, when not.
void ShowBonus(const Ref<Text>& label, int amount, bool earned);

// Scale zero, so the element pops in when its entrance plays.
void HideForEntrance(const Ref<TweenScale>& entrance);
// Enabled and played forward from its beginning.
void PlayEntrance(const Ref<TweenScale>& entrance);

// One more rewarded video watched this run; at the achievement's target the toast says so,
// run on `runner`.
void CountRewardedVideo(Component& runner, const Ref<UIPopupComplete>& toast);

}  // namespace result_screen
}  // namespace velmora
